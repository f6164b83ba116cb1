#include "filecompare/ZPFileInfoPanel.h"

#include "extract/ZPFileMeta.h"
#include "ui/ZPLabel.h"
#include "ui/ZPTheme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kNone = QStringLiteral("\u2014");
constexpr int kPairSpacing = 12;
constexpr int kValueLines = 3;

// A rounded box, filled when its two values differ.
class PairBox : public QWidget
{
public:
    PairBox(bool marked, QWidget *parent)
        : QWidget(parent)
        , m_marked(marked)
    {
    }
    bool marked() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_marked)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZPTheme::diffModified());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    bool m_marked;
};

// A small rounded swatch of the legend.
class Swatch : public QWidget
{
public:
    Swatch(const QColor &fill, bool bordered, QWidget *parent)
        : QWidget(parent)
        , m_fill(fill)
        , m_bordered(bordered)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(m_bordered ? QPen(ZPTheme::separator(), 1) : QPen(Qt::NoPen));
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QColor m_fill;
    bool m_bordered;
};

ZPLabel *smallLabel(const QString &text, qreal size, const QColor &color, QWidget *parent)
{
    auto *label = new ZPLabel(text, parent);
    label->setFont(ZPTheme::regularFontOfSize(size));
    label->setTextColor(color);
    return label;
}

} // namespace

ZPFileInfoPanel::ZPFileInfoPanel(QWidget *parent)
    : QWidget(parent)
    , m_title(smallLabel(QStringLiteral("File information"), 13, ZPTheme::primaryText(), this))
    , m_stack(new QVBoxLayout)
{
    setFixedWidth(kWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_title);

    auto *headings = new QHBoxLayout;
    headings->setContentsMargins(6, 0, 6, 0);
    headings->addWidget(smallLabel(QStringLiteral("Left"), 11, ZPTheme::tertiaryText(), this), 1);
    headings->addWidget(smallLabel(QStringLiteral("Right"), 11, ZPTheme::tertiaryText(), this), 1);
    layout->addLayout(headings);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    list->setAutoFillBackground(false);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addLayout(m_stack);
    listLayout->addStretch(1);
    m_stack->setSpacing(kPairSpacing);
    scroll->setWidget(list);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    auto *legend = new QHBoxLayout;
    legend->setSpacing(6);
    legend->addWidget(new Swatch(ZPTheme::diffTokenChangedRight(), false, this));
    legend->addWidget(smallLabel(QStringLiteral("Different"), 11, ZPTheme::secondaryText(), this));
    legend->addSpacing(10);
    legend->addWidget(new Swatch(ZPTheme::diffSame(), true, this));
    legend->addWidget(smallLabel(QStringLiteral("Same"), 11, ZPTheme::secondaryText(), this));
    legend->addStretch(1);
    layout->addLayout(legend);
}

QString ZPFileInfoPanel::title() const
{
    return m_title->fullText();
}

void ZPFileInfoPanel::showEntries(const QString &title, const QList<ZPInfoEntry> &entries)
{
    m_title->setFullText(title);
    for (QWidget *pair : std::as_const(m_pairs)) {
        m_stack->removeWidget(pair);
        pair->deleteLater();
    }
    m_pairs.clear();
    m_entries = entries;
    for (const ZPInfoEntry &entry : entries) {
        QWidget *pair = infoPairView(entry);
        m_stack->addWidget(pair);
        m_pairs.append(pair);
    }
}

bool ZPFileInfoPanel::isMarked(qsizetype index) const
{
    return index >= 0 && index < m_pairs.size() && static_cast<PairBox *>(m_pairs.at(index))->marked();
}

QWidget *ZPFileInfoPanel::infoPairView(const ZPInfoEntry &entry)
{
    const bool different = !infoValuesEqual(entry.left, entry.right);
    auto *box = new PairBox(different, this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    layout->addWidget(smallLabel(entry.label, 11, ZPTheme::tertiaryText(), box));
    auto *values = new QHBoxLayout;
    values->setSpacing(10);
    const bool isDigest = entry.label == QLatin1String("SHA-256");
    for (const QString &value : {entry.left, entry.right}) {
        auto *label = new ZPLabel(value, box);
        label->setFont(ZPTheme::mediumFontOfSize(12));
        label->setTextColor(different ? ZPTheme::goldFill() : ZPTheme::primaryText());
        if (!isDigest)
            label->setWrapping(kValueLines);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        values->addWidget(label, 1);
    }
    layout->addLayout(values);
    return box;
}

QList<ZPFileAttributeRow> ZPFileInfoPanel::basicRowsForMeta(const std::optional<ZPFileMeta> &meta)
{
    const QStringList labels{QStringLiteral("Size"),     QStringLiteral("Modified"), QStringLiteral("Created"),
                             QStringLiteral("Encoding"), QStringLiteral("Lines"),    QStringLiteral("SHA-256")};
    QList<ZPFileAttributeRow> rows;
    if (!meta) {
        for (const QString &label : labels)
            rows.append({label, kNone});
        return rows;
    }
    rows.append({labels.at(0), ZPTheme::formatBytes(meta->fileSize)});
    rows.append({labels.at(1), ZPTheme::formatDate(meta->modifiedDate)});
    rows.append({labels.at(2), ZPTheme::formatDate(meta->createdDate)});
    rows.append({labels.at(3), meta->encodingName.isEmpty() ? kNone : meta->encodingName});
    // Only the quick facts are known until the text has been read; the line
    // count is then unknown rather than zero.
    const bool textStatisticsRead = meta->encodingName != kNone;
    rows.append({labels.at(4), textStatisticsRead ? QString::number(meta->lineCount) : kNone});
    rows.append({labels.at(5), shortHash(meta->sha256)});
    return rows;
}

QList<ZPInfoEntry> ZPFileInfoPanel::mergedInfoFromLeft(const QList<ZPFileAttributeRow> &left,
                                                       const QList<ZPFileAttributeRow> &right)
{
    QList<ZPInfoEntry> entries;
    const auto entryFor = [&entries](const QString &label) -> ZPInfoEntry * {
        for (ZPInfoEntry &entry : entries) {
            if (entry.label == label)
                return &entry;
        }
        return nullptr;
    };
    const auto valueOf = [](const QString &value) { return value.isEmpty() ? kNone : value; };
    for (const ZPFileAttributeRow &row : left) {
        if (ZPInfoEntry *entry = entryFor(row.label))
            entry->left = valueOf(row.value);
        else
            entries.append({row.label, valueOf(row.value), kNone});
    }
    for (const ZPFileAttributeRow &row : right) {
        if (ZPInfoEntry *entry = entryFor(row.label))
            entry->right = valueOf(row.value);
        else
            entries.append({row.label, kNone, valueOf(row.value)});
    }
    return entries;
}

QString ZPFileInfoPanel::normalizedInfoValue(const QString &value)
{
    const QString trimmed = value.trimmed();
    if (trimmed == kNone || trimmed == QLatin1String("-"))
        return QString();
    return trimmed;
}

bool ZPFileInfoPanel::infoValuesEqual(const QString &left, const QString &right)
{
    return normalizedInfoValue(left).compare(normalizedInfoValue(right), Qt::CaseInsensitive) == 0;
}

QString ZPFileInfoPanel::shortHash(const std::optional<QString> &digest)
{
    if (!digest)
        return kNone;
    if (digest->size() > 15)
        return QStringLiteral("%1…%2").arg(digest->left(8), digest->right(6));
    return *digest;
}
