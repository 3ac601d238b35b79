/*
 * Builds the About page from child widgets at fixed positions: a picture, the application title in
 * bold 22-pixel type, a one-line description and a credit, then three buttons. Each button is
 * bound through the main form's command hook to a request that asks the desktop to open something:
 * two mail links that differ only in their subject, and the author's web page.
 */
#include "ui/aboutpage.h"

#include "ui/pagebutton.h"
#include "ui/tagprog1.h"
#include "ui/uiplatform.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace tagvane {

AboutPage::AboutPage(TForm1 &form, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("aboutPage"));
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("aboutPagePicture"));
    picture->setGeometry(24, 40, 146, 146);
    // The icon is rendered to fit the 146 by 146 label.
    picture->setPixmap(QIcon(QStringLiteral(":/tagvane/icons/about.svg")).pixmap(146, 146));

    QFont titleFont = font();
    titleFont.setBold(true);
    titleFont.setPixelSize(22);
    auto *title = new QLabel(applicationTitle(), this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    title->setFont(titleFont);
    title->setGeometry(196, 48, 380, 30);
    auto *line = new QLabel(QStringLiteral("Edits the ID3v2 and ID3v1.1 tags of MP3 files."), this);
    line->setObjectName(QStringLiteral("aboutText"));
    line->setGeometry(196, 88, 380, 18);
    auto *credit = new QLabel(QStringLiteral("by the Tagvane team"), this);
    credit->setObjectName(QStringLiteral("aboutCredit"));
    credit->setGeometry(196, 110, 380, 18);

    registerButton = makeButton(this, "registerButton", QStringLiteral("Register"), {196, 150, 130, 25});
    reportBugButton = makeButton(this, "reportBugButton", QStringLiteral("Report bug"), {196, 182, 130, 25});
    checkVersionButton =
        makeButton(this, "checkVersionButton", QStringLiteral("Check new version"), {196, 214, 130, 25});

    // The mailto URL is built once and copied into both lambdas; only the subject query added to
    // it differs.
    const QString mail = QStringLiteral("mailto:") + QLatin1String(authorMail);
    // The lambdas capture the form by reference, so the form must outlive these buttons.
    form.command(registerButton,
                 [&form, mail] { form.platform().shellOpen(mail + QStringLiteral("?subject=Registration"), {}); });
    form.command(reportBugButton,
                 [&form, mail] { form.platform().shellOpen(mail + QStringLiteral("?subject=Bug Report"), {}); });
    // The desktop opener needs a scheme in front of the host name.
    form.command(checkVersionButton,
                 [&form] { form.platform().shellOpen(QStringLiteral("https://") + QLatin1String(authorWebPage), {}); });
}

} // namespace tagvane
