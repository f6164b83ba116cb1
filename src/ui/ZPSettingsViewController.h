#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QScrollArea;
class QVBoxLayout;
class ZPLabel;

// The Settings section: every user-editable setting as a check box or a
// pop-up menu. Each change writes all six values at once and saves them,
// which tells the sections that depend on them. Ends with an About card.
class ZPSettingsViewController : public QWidget
{
    Q_OBJECT

public:
    explicit ZPSettingsViewController(QWidget *parent = nullptr);

    static QString keepStrategyHintForIndex(qint64 strategy);

    void loadFromSettings();
    void changed();

    QCheckBox *ignoreWhitespace = nullptr;
    QCheckBox *ignoreCase = nullptr;
    QCheckBox *includeHidden = nullptr;
    QCheckBox *confirmDeletes = nullptr;
    QCheckBox *followSymlinks = nullptr;
    QComboBox *keepStrategy = nullptr;
    ZPLabel *keepHint = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildPage();
    QWidget *makeGroup(const QString &title, const QList<QWidget *> &rows);
    QWidget *makeRow(const QString &title, const QString &detail, QWidget *control, int detailLines,
                     ZPLabel **detailLabel = nullptr);
    QCheckBox *makeCheckBox();
    QWidget *makeAboutCard();

    QScrollArea *m_scrollArea;
};
