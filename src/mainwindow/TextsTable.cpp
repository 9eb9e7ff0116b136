// The texts tab's table model, its filter and the cells' drawing and editing.
#include "TextsTable.h"

#include "TypingLimit.h"

#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QTimer>

TextsTableModel::TextsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

// A reset makes attached views drop their selection and current cell, which replaceTexts avoids
// for the rows it leaves in place.
void TextsTableModel::setTexts(QList<ElementTexts> texts)
{
    beginResetModel();
    m_texts = std::move(texts);
    endResetModel();
}

// Overwrites the rows both ranges share, then removes the surplus or inserts the extra ones, so
// views hear only of what changed. The range from `first` must lie inside the table, as nothing
// here checks it. A count of 0 only inserts, and an empty list only removes.
void TextsTableModel::replaceTexts(int first, int count, QList<ElementTexts> texts)
{
    const int kept = int(qMin<qsizetype>(count, texts.size()));
    for (int k = 0; k < kept; ++k)
        m_texts[first + k] = std::move(texts[k]);
    if (kept > 0)
        emit dataChanged(index(first, 0), index(first + kept - 1, ColumnCount - 1));
    if (count > kept) {
        // The bounds are inclusive: with first 10, count 5 and 2 new texts, rows 10 and 11 are
        // overwritten and rows 12 to 14 go.
        beginRemoveRows(QModelIndex(), first + kept, first + count - 1);
        m_texts.remove(first + kept, count - kept);
        endRemoveRows();
    } else if (texts.size() > kept) {
        beginInsertRows(QModelIndex(), first + kept, first + int(texts.size()) - 1);
        // Blank entries open the gap in one step, then each is filled by a move, all before
        // endInsertRows lets views read the new rows.
        m_texts.insert(first + kept, texts.size() - kept, ElementTexts());
        for (qsizetype k = kept; k < texts.size(); ++k)
            m_texts[first + k] = std::move(texts[k]);
        endInsertRows();
    }
}

int TextsTableModel::rowOf(const QString &id) const
{
    for (int row = 0; row < m_texts.size(); ++row)
        if (m_texts.at(row).id == id)
            return row;
    return -1;
}

// The ID and kind columns also come out as Caption here and as Russian in languageOf, so callers
// must rule those columns out first, as hasCell does.
TextField TextsTableModel::fieldOf(int column)
{
    return column == ColumnHintRus || column == ColumnHintEng ? TextField::Hint : TextField::Caption;
}

TextLanguage TextsTableModel::languageOf(int column)
{
    return column == ColumnCaptionEng || column == ColumnHintEng ? TextLanguage::English : TextLanguage::Russian;
}

int TextsTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent gets 0, as Qt expects of a table.
    return parent.isValid() ? 0 : int(m_texts.size());
}

int TextsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Tells whether a cell holds a text at all: a caption always does, a hint only where the element
// can have one. Display, editing and the missing mark all depend on it. The row must be valid.
bool TextsTableModel::hasCell(int row, int column) const
{
    return column >= ColumnCaptionRus && (fieldOf(column) == TextField::Caption || m_texts.at(row).hasHint());
}

QVariant TextsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_texts.size())
        return QVariant();
    const ElementTexts &element = m_texts.at(index.row());
    const int column = index.column();
    if (column == ColumnId) {
        // The indent is part of the displayed string, four spaces per level, so depth 2 puts eight
        // spaces before the ID. Look elements up by texts() or rowOf, not by this text.
        if (role == Qt::DisplayRole)
            return QString(4 * ElementDepth(element.kind), QLatin1Char(' ')) + element.id;
        return QVariant();
    }
    if (column == ColumnKind)
        return role == Qt::DisplayRole ? QVariant(ElementKindName(element.kind)) : QVariant();
    // An element without a hint answers nothing for every role, MissingRole included, so its hint
    // cells stay blank and get no outline.
    if (!hasCell(index.row(), column))
        return QVariant();
    const QString &text = element.text(fieldOf(column), languageOf(column));
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::ToolTipRole:
        return IsMissingText(text) ? QStringLiteral("Не заполнено") : text;
    case MissingRole:
        return IsMissingText(text);
    default:
        return QVariant();
    }
}

QVariant TextsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnId:
        return QStringLiteral("ID");
    case ColumnKind:
        return QStringLiteral("Вид");
    default:
        return TextColumnName(fieldOf(section), languageOf(section));
    }
}

Qt::ItemFlags TextsTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && hasCell(index.row(), index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TextsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !hasCell(index.row(), index.column()) || !m_edit)
        return false;
    const ElementTexts &element = m_texts.at(index.row());
    const TextField field = fieldOf(index.column());
    const TextLanguage language = languageOf(index.column());
    // The change is captured by value below, so it stays intact even if the table is refilled
    // before the handler runs.
    TextChange change{element.id, field, language, element.text(field, language), value.toString()};
    if (change.newText == change.oldText)
        return false;
    // The command rebuilds the page and fills this model anew, which the view must not meet while
    // it is still closing the editor.
    QTimer::singleShot(0, this, [this, change] { m_edit(change); });
    // True means only that the edit was handed on; m_texts still holds the old text at this point.
    return true;
}

TextsFilterModel::TextsFilterModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void TextsFilterModel::setShow(Show show)
{
    m_show = show;
    invalidateFilter();
}

bool TextsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_show == Show::All)
        return true;
    // The cast is unchecked, so the source model must be a TextsTableModel.
    const auto *model = static_cast<const TextsTableModel *>(sourceModel());
    const ElementTexts &element = model->texts().at(sourceRow);
    const TextLanguage language = m_show == Show::MissingEnglish ? TextLanguage::English : TextLanguage::Russian;
    // One blank text is enough: under MissingEnglish, a row with an English caption but a blank
    // English hint is shown, unless the element takes no hint.
    return IsMissingText(element.text(TextField::Caption, language))
           || (element.hasHint() && IsMissingText(element.text(TextField::Hint, language)));
}

void TextsCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(TextsTableModel::MissingRole).toBool())
        return;
    painter->save();
    QPen pen(Qt::red);
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    // drawRect with a thin pen reaches one pixel past the rectangle's width and height, hence -2:
    // in a cell 100 pixels wide the outline covers pixels 1 to 98, inside the cell on both sides.
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
}

QWidget *TextsCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *field = qobject_cast<QLineEdit *>(editor); field && TextsTableModel::fieldOf(index.column()) == TextField::Hint)
        LimitTyping(field, kHintMaxLength);
    return editor;
}
