#include "filecompare/ZPInspectPane.h"

#include "filecompare/ZPArchiveEntryDelegate.h"
#include "filecompare/ZPArchiveEntryModel.h"
#include "filecompare/ZPAttributeRowView.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kNameWidth = 260;
constexpr int kNameMinimumWidth = 80;
constexpr int kSizeWidth = 90;
constexpr int kRowSpacing = 10;

} // namespace

ZPInspectPane::ZPInspectPane(bool isLeft, QWidget *parent)
    : ZPBoxView(ZPTheme::cardBackground(), 12, parent)
    , m_title(new ZPLabel(QStringLiteral("File information"), this))
    , m_table(new QTableView(this))
    , m_model(new ZPArchiveEntryModel(this))
    , m_delegate(new ZPArchiveEntryDelegate(isLeft, this))
    , m_attributeScroll(new QScrollArea(this))
    , m_attributeStack(new QVBoxLayout)
{
    m_title->setFont(ZPTheme::regularFontOfSize(13));
    m_title->setTextColor(ZPTheme::primaryText());

    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    // Fixed row heights keep a table of many entries as cheap as a few.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(ZPArchiveEntryDelegate::kRowHeight);
    QHeaderView *header = m_table->horizontalHeader();
    header->setMinimumSectionSize(70);
    header->setSectionResizeMode(ZPArchiveEntryModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(ZPArchiveEntryModel::SizeColumn, QHeaderView::Fixed);
    header->resizeSection(ZPArchiveEntryModel::NameColumn, kNameWidth);
    header->resizeSection(ZPArchiveEntryModel::SizeColumn, kSizeWidth);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setMinimumWidth(kNameMinimumWidth + kSizeWidth);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, ZPTheme::cardBackground());
    m_table->setPalette(palette);

    auto *list = new QWidget(m_attributeScroll);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addLayout(m_attributeStack);
    listLayout->addStretch(1);
    m_attributeStack->setSpacing(kRowSpacing);
    m_attributeScroll->setWidget(list);
    m_attributeScroll->setWidgetResizable(true);
    m_attributeScroll->setFrameShape(QFrame::NoFrame);
    m_attributeScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_attributeScroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 14);
    layout->setSpacing(10);
    layout->addWidget(m_title);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_attributeScroll, 1);
    m_table->hide();
}

QString ZPInspectPane::title() const
{
    return m_title->fullText();
}

bool ZPInspectPane::isShowingTable() const
{
    return !m_table->isHidden();
}

void ZPInspectPane::showReading(const QString &title)
{
    m_title->setFullText(title);
    m_model->setEntries({}, {});
    clearAttributeRows();
    m_table->hide();
    m_attributeScroll->show();
}

void ZPInspectPane::showEntries(const QString &title, QList<ZPArchiveEntry> entries, QList<ZPEntryMark> marks)
{
    m_title->setFullText(title);
    clearAttributeRows();
    m_model->setEntries(std::move(entries), std::move(marks));
    m_attributeScroll->hide();
    m_table->show();
    m_table->scrollToTop();
}

void ZPInspectPane::showAttributes(const QString &title, const QList<ZPFileAttributeRow> &rows,
                                   const QList<bool> &differing)
{
    m_title->setFullText(title);
    m_model->setEntries({}, {});
    clearAttributeRows();
    for (qsizetype index = 0; index < rows.size(); ++index) {
        auto *view = new ZPAttributeRowView(rows.at(index), differing.value(index, false), m_attributeScroll->widget());
        m_attributeStack->addWidget(view);
        m_rowViews.append(view);
    }
    m_table->hide();
    m_attributeScroll->show();
}

void ZPInspectPane::clearAttributeRows()
{
    for (ZPAttributeRowView *view : std::as_const(m_rowViews)) {
        m_attributeStack->removeWidget(view);
        delete view;
    }
    m_rowViews.clear();
}
