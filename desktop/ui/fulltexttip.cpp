/*
 * Keeps a label's, line edit's or combo box's tooltip equal to its full text only while that text
 * is wider than the room the control gives it. One FullTextTip per control, found by its object
 * name among the control's direct children, is parented to the control and goes with it. It
 * rechecks on resize, font, style, show and tooltip events, and for fields and combo boxes also on
 * text and model changes. look measures the text against room, then updates the control's tooltip
 * and, for a combo box, each row's tooltip.
 */
#include "fulltexttip.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace quendrix::desktop {

namespace {

// The width a control gives its text, in device-independent pixels.
int room(const QWidget *control)
{
    // A label's indent counts only when it is not negative, since a negative indent lets QLabel
    // choose its own.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->contentsRect().width() - 2 * label->margin() - qMax(label->indent(), 0);
    if (const auto *field = qobject_cast<const QLineEdit *>(control)) {
        const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
        // Example: a 200-pixel framed field with a 1-pixel frame and no text margins leaves 200 −
        // 2 − 4 = 194 pixels.
        const QMargins margins = field->textMargins();
        // A line edit keeps two pixels between its frame and its text on either side.
        return field->width() - 2 * frame - margins.left() - margins.right() - 4;
    }
    if (const auto *box = qobject_cast<const QComboBox *>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        option.currentText = box->currentText();
        // The label inside the edit field is drawn one pixel in from either side.
        return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
    }
    // Other controls get 0, but shownText gives them no text, so they never get a tip.
    return 0;
}

// The text a control shows, or a null string for controls that are not watched.
QString shownText(const QWidget *control)
{
    // Word-wrapping and rich-text labels yield a null string and so never get a tip.
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->wordWrap() || label->textFormat() == Qt::RichText ? QString() : label->text();
    if (const auto *field = qobject_cast<const QLineEdit *>(control))
        return field->displayText();
    if (const auto *box = qobject_cast<const QComboBox *>(control))
        return box->currentText();
    return {};
}

bool isSeparatorRow(const QComboBox *box, int row)
{
    // QComboBox::insertSeparator marks its rows with this description, which tells them apart from
    // text rows.
    return box->itemData(row, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

} // namespace

FullTextTip::FullTextTip(QWidget *control) : QObject(control)
{
    setObjectName(QStringLiteral("FullTextTip"));
    control->installEventFilter(this);
    if (auto *field = qobject_cast<QLineEdit *>(control))
        connect(field, &QLineEdit::textChanged, this, [field] { look(field); });
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        connect(box, &QComboBox::currentIndexChanged, this, [box] { look(box); });
        QAbstractItemModel *model = box->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, [box] { look(box); });
        connect(model, &QAbstractItemModel::modelReset, this, [box] { look(box); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [box](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                    // Changes that touch only tooltips come from look itself writing row tips, so
                    // they start no new look.
                    if (!roles.contains(Qt::ToolTipRole))
                        look(box);
                });
    }
}

void FullTextTip::watch(QWidget *control)
{
    if (!control)
        return;
    // The object name lets a second watch find the first helper instead of adding another.
    if (!control->findChild<FullTextTip *>(QStringLiteral("FullTextTip"), Qt::FindDirectChildrenOnly))
        new FullTextTip(control);
    look(control);
}

void FullTextTip::refresh(QWidget *control)
{
    if (control && control->findChild<FullTextTip *>(QStringLiteral("FullTextTip"), Qt::FindDirectChildrenOnly))
        look(control);
}

bool FullTextTip::clipped(const QWidget *control, const QString &text)
{
    return !text.isEmpty() && control->fontMetrics().horizontalAdvance(text) > room(control);
}

void FullTextTip::look(QWidget *control)
{
    auto *self = control->findChild<FullTextTip *>(QStringLiteral("FullTextTip"), Qt::FindDirectChildrenOnly);
    // looking_ stops re-entry when setToolTip or setItemData sets off events or model signals that
    // would call look again.
    if (!self || self->looking_)
        return;
    self->looking_ = true;
    const QString text = shownText(control);
    // An empty tip removes the tooltip.
    const QString tip = clipped(control, text) ? text : QString();
    // Only differing values are written, so an unchanged look emits no model changes.
    if (control->toolTip() != tip)
        control->setToolTip(tip);
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        for (int row = 0; row < box->count(); ++row) {
            if (isSeparatorRow(box, row))
                continue;
            const QString rowText = box->itemText(row);
            const QVariant rowTip = clipped(box, rowText) ? QVariant(rowText) : QVariant();
            if (box->itemData(row, Qt::ToolTipRole) != rowTip)
                box->setItemData(row, rowTip, Qt::ToolTipRole);
        }
    }
    self->looking_ = false;
}

bool FullTextTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::Show:
    case QEvent::ToolTip: // a label's text may have changed since
        look(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    // Returning false lets every event reach the control as well.
    return false;
}

} // namespace quendrix::desktop
