#pragma once

#include <QTextBrowser>

// The program's help: its README, built into the program, so Help shows the
// same page whether the program was installed or runs from its build folder.
class ZPHelpWindow : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ZPHelpWindow(QWidget *parent = nullptr);

    // Where the help page lives among the program's resources.
    static QString helpPagePath() { return QStringLiteral(":/help/README.md"); }
};
