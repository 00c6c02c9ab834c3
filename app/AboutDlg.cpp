/*
 * Builds the About dialog: the program icon, a version line, a one-line description and a
 * clickable link, with an OK button that closes it. programIcon loads the icon from the
 * compiled-in resources, and the main window uses it as well.
 */
#include "app/AboutDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-scope function.
static void initAppResources()
{
    Q_INIT_RESOURCE(app);
}

namespace {

constexpr int kIconSide = 48;

} // namespace

// Resources are registered before the icon is loaded, so the icon path resolves even when this
// runs first.
QIcon programIcon()
{
    initAppResources();
    return QIcon(QStringLiteral(":/app/quenvia.svg"));
}

QString CAboutDlg::linkAddress()
{
    return QStringLiteral("https://www.dicomstandard.org/");
}

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quenvia"));

    auto *icon = new QLabel(this);
    icon->setPixmap(programIcon().pixmap(kIconSide, kIconSide));
    auto *version = new QLabel(QStringLiteral("Quenvia Version 1.0"), this);
    version->setObjectName(QStringLiteral("version"));
    auto *about = new QLabel(QStringLiteral("医学影像 (DICOM) 阅片工作站"), this);
    about->setObjectName(QStringLiteral("about"));
    // The address is HTML-escaped and used as both the href and the visible text; with
    // setOpenExternalLinks it opens in the system browser.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(linkAddress().toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("link"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The icon spans all three text rows in column 0, and the OK button spans them in column 2.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(about, 1, 1);
    layout->addWidget(link, 2, 1);
    layout->addWidget(buttons, 0, 2, 3, 1, Qt::AlignTop);
}
