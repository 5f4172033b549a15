#include "ui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "base/build_version.h"
#include "ui/app_icon.h"
#include "ui/dialog_font.h"
#include "ui/dialog_units.h"

namespace liftdesk {

AboutDialog::AboutDialog(const LanguageCatalog& catalog, QWidget* parent) : LabelledDialog(parent) {
    setFont(dialogFont(9));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const DialogUnits du(font());
    setFixedSize(du.x(235), du.y(55));

    auto* icon = new QLabel(this);
    icon->setPixmap(appIcon().pixmap(32, 32));
    icon->setGeometry(du.x(11), du.y(17), 32, 32);
    icon->setAccessibleName(QStringLiteral("Liftdesk"));

    // The product's name; its one version is this build's, on the line below.
    auto* version = new QLabel(QStringLiteral("Liftdesk"), this);
    version->setTextFormat(Qt::PlainText);
    version->setGeometry(du.rect(40, 14, 119, 8));
    controls_.add(ControlId::Unnumbered, version, QStringLiteral("version"));
    // The second line: this build, as --version names it.
    auto* build = new QLabel(QString::fromStdString(versionLine()), this);
    build->setObjectName(QStringLiteral("build"));
    build->setTextFormat(Qt::PlainText);
    build->setGeometry(du.rect(40, 26, 134, 8));
    // The third: the licence, in the window's language.
    auto* licence = new QLabel(this);
    licence->setTextFormat(Qt::PlainText);
    licence->setWordWrap(true);
    licence->setGeometry(du.rect(40, 37, 188, 16));
    controls_.add(AboutControl::LicenceText, licence, QStringLiteral("licence"));

    // Named by the text it shows, from the language file like every label.
    auto* ok = new QPushButton(this);
    ok->setGeometry(du.rect(178, 7, 50, 14));
    ok->setDefault(true);
    controls_.add(kOkId, ok, QStringLiteral("okButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    catalog.applyTexts(*this, kDialogId);
}

}  // namespace liftdesk
