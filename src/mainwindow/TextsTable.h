#pragma once

#include "ComponentTexts.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>

#include <functional>

// The texts tab's table: one row per element in script order, its ID indented by its depth in the
// tree, its kind, and its four texts. The model only shows: an edited cell is handed to the
// window's command (after the editor has closed), and the table is filled again from the working
// state after every change.
class TextsTableModel : public QAbstractTableModel
{
public:
    enum Column { ColumnId, ColumnKind, ColumnCaptionRus, ColumnCaptionEng, ColumnHintRus, ColumnHintEng, ColumnCount };

    // True for a text cell whose text the element needs and does not have (blanks only count as
    // missing, as in the preview).
    static constexpr int MissingRole = Qt::UserRole + 1;

    using EditHandler = std::function<void(const TextChange &change)>;

    explicit TextsTableModel(QObject *parent = nullptr);

    // Shows these texts.
    void setTexts(QList<ElementTexts> texts);
    // Shows texts in place of the `count` rows from `first` on, the other rows as they are.
    void replaceTexts(int first, int count, QList<ElementTexts> texts);
    const QList<ElementTexts> &texts() const { return m_texts; }
    // The row of an element, or -1.
    int rowOf(const QString &id) const;
    // The command that an edited cell runs.
    void setEditHandler(EditHandler handler) { m_edit = std::move(handler); }

    // The field and language of a text column (columns 2 to 5).
    static TextField fieldOf(int column);
    static TextLanguage languageOf(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    bool hasCell(int row, int column) const;

    QList<ElementTexts> m_texts;
    EditHandler m_edit;
};

// Which rows the table shows.
class TextsFilterModel : public QSortFilterProxyModel
{
public:
    enum class Show { All, MissingEnglish, MissingRussian };

    explicit TextsFilterModel(QObject *parent = nullptr);
    void setShow(Show show);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    Show m_show = Show::All;
};

// Draws a missing text's cell with the preview's red dotted outline, and edits a hint in a field
// that takes at most 255 typed characters.
class TextsCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
