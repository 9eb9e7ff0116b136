/*
 * Builds one random but repeatable element script as a list of lines. generate() chooses the
 * blocks, block() writes a marker with its value lines, and noise() scatters empty and comment
 * lines among them, while pick() draws each choice from one random engine. Lines gathered and IDs
 * used up stay in the object, so each script takes a new generator.
 */
#pragma once

#include "ElementScript.h"

#include <QStringList>

#include <algorithm>
#include <random>

// A seeded generator of valid scripts that obey the order rules: comment, empty and extra value
// lines anywhere in the blocks, markers in either letter case.
class ScriptGenerator
{
public:
    explicit ScriptGenerator(unsigned seed) : m_rng(seed)
    {
        for (int i = 1; i <= 90; ++i)
            m_ids << QString::number(i);
        std::shuffle(m_ids.begin(), m_ids.end(), m_rng);
    }

    QStringList generate()
    {
        for (int i = pick(3); i > 0; --i)
            noise();
        // At most 6 groups of up to 10 blocks (a check box, its editor, 4 children with an editor
        // each) take 60 IDs, so the 90 prepared ones suffice.
        for (int top = pick(7); top > 0; --top) {
            if (pick(4) == 0) {
                block(ElementKind::Label);
                continue;
            }
            block(ElementKind::CheckBox1);
            if (pick(3) == 0)
                block(ElementKind::ValueEditor1);
            for (int child = pick(5); child > 0; --child) {
                block(pick(2) ? ElementKind::CheckBox2 : ElementKind::RadioButton);
                if (pick(3) == 0)
                    block(ElementKind::ValueEditor2);
            }
        }
        m_lines << (pick(4) ? "{END_SCRIPT}" : "{end_script}");
        return m_lines;
    }

    // Gives 0 to n - 1, so n must be above zero; pick(4) == 0 holds about once in four.
    int pick(int n) { return int(m_rng() % unsigned(n)); }

private:
    void noise()
    {
        switch (pick(4)) {
        case 0: m_lines << ""; break;
        case 1: m_lines << "\\\\ note " + QString::number(++m_noise); break;
        default: m_lines << "// note " + QString::number(++m_noise); break;
        }
    }

    void block(ElementKind kind)
    {
        const QString marker = ElementMarker(kind);
        m_lines << (pick(4) == 0 ? marker.toLower() : marker);
        const QString id = m_ids.takeFirst();
        QStringList values = {id, "E" + id, "R" + id};
        if (IsValueEditor(kind))
            values << "-2" << "20" << "3";
        if (pick(8) == 0)
            values << "extra " + id; // past the last value line: ignored, but part of the block
        for (const QString &value : values) {
            while (pick(5) == 0)
                noise();
            m_lines << value;
        }
        while (pick(4) == 0)
            noise();
    }

    std::mt19937 m_rng;
    QStringList m_ids;
    QStringList m_lines;
    int m_noise = 0;
};
