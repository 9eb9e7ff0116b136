#include "Utf8Files.h"

#include "AttributeFiles.h"
#include "Cp1251.h"
#include "CrashJournal.h"
#include "FileIo.h"
#include "Paths.h"
#include "StoreError.h"
#include "TextFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPair>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace {

// The length of the valid UTF-8 sequence starting at p (1 for ASCII), or 0 when it is not one:
// cut short, an overlong form, a surrogate or beyond U+10FFFF.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int length = 0;
    char32_t minimum = 0, value = 0;
    if ((c & 0xE0) == 0xC0)
        length = 2, minimum = 0x80, value = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        length = 3, minimum = 0x800, value = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        length = 4, minimum = 0x10000, value = c & 0x07;
    else
        return 0;
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Where the text's first character without a Windows-1251 form is: its 1-based line and the
// character; line 0 when every character has one.
QPair<int, QString> firstUnencodable(const QString &text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : char32_t(text.at(i).unicode());
        const qsizetype width = code > 0xFFFF ? 2 : 1;
        const QString character = text.mid(i, width);
        if (character != QLatin1String("?") && EncodeCp1251(character) == "?")
            return {line, character};
        if (code == '\n' || (code == '\r' && !(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))))
            ++line;
        i += width;
    }
    return {0, QString()};
}

// The bytes with every line that is UTF-8 holding a multi-byte sequence in Windows-1251; false,
// with the line and character, when such a line holds a character without a Windows-1251 form.
bool convertUtf8Lines(QByteArray &bytes, QPair<int, QString> &fault)
{
    QByteArray out;
    out.reserve(bytes.size());
    int line = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        // Line ends are ASCII and never inside a multi-byte sequence.
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray piece = bytes.mid(start, end - start);
        ++line;
        if (Utf8WithoutMarkLine(piece) > 0) {
            const QString text = QString::fromUtf8(piece);
            const QPair<int, QString> unencodable = firstUnencodable(text);
            if (unencodable.first > 0) {
                fault = {line, unencodable.second};
                return false;
            }
            out += EncodeCp1251(text);
        } else {
            out += piece;
        }
        start = end;
    }
    bytes = out;
    return true;
}

bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(ResolveCase(a)).compare(QDir::cleanPath(ResolveCase(b)), Qt::CaseInsensitive) == 0;
}

} // namespace

int Utf8WithoutMarkLine(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return 0;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *const end = p + bytes.size();
    int line = 1, first = 0;
    while (p < end) {
        const int length = sequenceLength(p, end);
        if (length == 0)
            return 0;
        if (length > 1 && first == 0)
            first = line;
        // CR LF, LF and a lone CR each end a line.
        if (*p == '\n' || (*p == '\r' && !(p + 1 < end && p[1] == '\n')))
            ++line;
        p += length;
    }
    return first;
}

QList<Utf8File> FindUtf8FilesWithoutMark(const QString &componentPath)
{
    const QString component = QDir::cleanPath(QDir::fromNativeSeparators(componentPath));
    QStringList candidates = {component + QStringLiteral("/Tirno.ini"), component + QStringLiteral("/info.ini")};
    for (AttributeFile file : AllAttributeFiles())
        candidates << AttributeFilePath(component, file, AttributeForm::Committed);
    QDirIterator folders(component, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (folders.hasNext()) {
        const QString folder = folders.next();
        if (!folders.fileName().startsWith(QLatin1String("ID_"), Qt::CaseInsensitive))
            continue;
        candidates << folder + QStringLiteral("/InfoBigRus.txt") << folder + QStringLiteral("/InfoBigEng.txt");
    }

    QList<Utf8File> found;
    for (const QString &candidate : candidates) {
        const QString path = ResolveCase(candidate);
        if (!QFileInfo(path).isFile())
            continue;
        try {
            const int line = Utf8WithoutMarkLine(ReadWholeFile(path));
            if (line > 0)
                found.append({path, line});
        } catch (const StoreError &) {
            // Not readable: the check reports it; there is nothing to offer here.
        }
    }
    return found;
}

Cp1251Conversion ConvertFilesToCp1251(const QStringList &paths)
{
    // Everything is read and converted in memory first; a character without a Windows-1251 form
    // stops the conversion before anything is written.
    QList<QByteArray> before, after;
    for (const QString &path : paths) {
        const QByteArray bytes = ReadWholeFile(path);
        const QString text = QString::fromUtf8(bytes);
        const QPair<int, QString> unencodable = firstUnencodable(text);
        if (unencodable.first > 0)
            return Cp1251Conversion{false, path, unencodable.first, unencodable.second};
        before << bytes;
        after << EncodeCp1251(text);
    }

    // Every new content goes to a temporary file beside its file...
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (int i = 0; i < paths.size(); ++i) {
        auto file = std::make_unique<QSaveFile>(ResolveCase(paths.at(i)));
        file->setDirectWriteFallback(false);
        if (!file->open(QIODevice::WriteOnly) || file->write(after.at(i)) != after.at(i).size())
            throw StoreError(QStringLiteral("Не удалось записать файл \"%1\": %2. Ни один файл не изменён.")
                                 .arg(native(paths.at(i)), file->errorString()));
        files.push_back(std::move(file));
    }
    // ...and only then are they put in place. One that cannot be put in place undoes the others.
    for (int i = 0; i < paths.size(); ++i) {
        const bool allowed = WriteAllowed(files[i]->fileName());
        if (allowed && files[i]->commit())
            continue;
        const QString reason = allowed ? files[i]->errorString() : QStringLiteral("Permission denied");
        QStringList notRestored;
        for (int done = 0; done < i; ++done) {
            try {
                WriteFileAtomic(paths.at(done), before.at(done));
            } catch (const StoreError &) {
                notRestored << native(paths.at(done));
            }
        }
        QString text = QStringLiteral("Не удалось записать файл \"%1\": %2.").arg(native(paths.at(i)), reason);
        text += notRestored.isEmpty()
            ? QStringLiteral(" Ни один файл не изменён.")
            : QStringLiteral(" Уже переведены в Windows-1251 и не возвращены: %1.").arg(notRestored.join(QStringLiteral(", ")));
        throw StoreError(text);
    }
    return Cp1251Conversion{true, QString(), 0, QString()};
}

Cp1251Conversion ConvertJournalToCp1251(CrashJournal &journal, const QString &componentPath,
                                        const QStringList &convertedPaths)
{
    auto converted = [&](const QString &committed) {
        for (const QString &path : convertedPaths)
            if (samePath(path, committed))
                return true;
        return false;
    };
    CrashJournal result = journal;
    QPair<int, QString> fault;
    if (result.scriptEncoding == TextEncoding::Ansi && converted(componentPath + QStringLiteral("/Tirno.ini"))) {
        // The working script holds the lines as read: each one's Windows-1251 bytes are the file's.
        for (qsizetype i = 0; i < result.script.size(); ++i) {
            QByteArray bytes = EncodeCp1251(result.script.at(i));
            if (!convertUtf8Lines(bytes, fault))
                return Cp1251Conversion{false, componentPath + QStringLiteral("/Tirno.ini"), int(i) + 1, fault.second};
            result.script[i] = DecodeCp1251(bytes);
        }
    }
    const QList<AttributeFile> files = AllAttributeFiles();
    for (qsizetype i = 0; i < result.workingCopies.size() && i < files.size(); ++i) {
        JournalWorkingCopy &copy = result.workingCopies[i];
        if (!copy.exists || !converted(AttributeFilePath(componentPath, files.at(i), AttributeForm::Committed)))
            continue;
        if (!convertUtf8Lines(copy.bytes, fault))
            return Cp1251Conversion{false, AttributeFilePath(componentPath, files.at(i), AttributeForm::Working),
                                    fault.first, fault.second};
    }
    journal = result;
    return Cp1251Conversion{true, QString(), 0, QString()};
}
