#pragma once

#include <QString>
#include <QWidget>

class ZPLabel;

// A message in secondary text, centred across the view and set a little
// above its middle: what a comparison area shows in place of a comparison.
class ZPCenteredMessageView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPCenteredMessageView(QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;

private:
    ZPLabel *m_message;
};
