#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

// The spinner of the Folder Compare section, with the number of entries the
// running scan has read beside it. Hidden while nothing runs.
class ZPFolderProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPFolderProgressView(QWidget *parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }
    // Shows "12,345 entries read"; a negative count shows no number.
    void setEntriesRead(qint64 count);
    QString entriesText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer m_timer;
    QLabel *m_entries;
    int m_angle = 0;
};
