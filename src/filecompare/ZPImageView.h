#pragma once

#include <QImage>
#include <QMovie>
#include <QPointer>
#include <QWidget>

// A picture scaled proportionally up or down to fit, centred, with rounded
// corners; an animated picture plays through a QMovie it is given.
class ZPImageView : public QWidget
{
    Q_OBJECT

public:
    explicit ZPImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    // Plays the movie (the view takes it over); its frames replace the image.
    void setMovie(QMovie *movie);
    void clear();

    QImage image() const { return m_image; }
    QMovie *movie() const { return m_movie; }
    // Where the picture is drawn inside the view.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QPointer<QMovie> m_movie;
};
