#pragma once
// The main window (dialog 102): every control by id, the window operations the unit's answers
// drive, the language list and live switch, the 100 ms timer and the button actions. Lives on the
// window's thread; only postEffects may be called from another thread.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>

#include "i18n/language_catalog.h"
#include "link/link_controller.h"
#include "protocol/extension_mode.h"
#include "window/window_effect.h"
#include "ui/effect_queue.h"
#include "ui/group_frame.h"
#include "ui/labelled_dialog.h"
#include "ui/notice_presenter.h"

class QTimer;
class QComboBox;

namespace liftdesk {

class CMainDlg : public LabelledDialog {
public:
    static constexpr int kDialogId = 102;
    static constexpr int kTimerPeriodMs = 100;

    struct Options {
        NoticePresenter* presenter = nullptr;  // nullptr: real modal dialogs
        std::function<void(int ms)> pause;     // empty: the link sleeps
        QString initialPort = QStringLiteral("com1");
    };

    CMainDlg(LanguageCatalog& catalog, Options options, QWidget* parent = nullptr);
    ~CMainDlg() override;  // closes the link before any control goes

    // Window operations
    void setIdColumn(bool enabled);
    void refreshHeaders(bool extensionMode);  // lookups with capacity 999
    void clearPortBoxes();

    // Language list and switching
    void fillLanguageList();
    void languagePicked(int index);  // selection of list 1017 changed to `index`
    void relocalise();

    // Effects of the unit's answers: posted from any thread, applied here in order.
    void postEffects(WindowEffects&& effects);
    void applyEffect(const WindowEffect& effect);

    // Notices: shown at once (window thread), or posted from the worker and shown here in turn.
    void showNotice(const std::string& text);
    void showAbout();

    void timerTick();
    void buttonClicked(int id);

    LinkController& link() { return *link_; }
    ExtensionMode& extensionMode() { return extensionMode_; }
    LanguageCatalog& catalog() { return catalog_; }
    QTimer* timer() const { return timer_; }
    QComboBox* list(int id) const;

    // The about item of the window menu (the platform has no system menu to carry it).
    static QString aboutItemText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void createControls();
    void initDialog(const QString& initialPort);
    void afterRelabel();
    void layoutNotes();
    void refreshAccessibleNames();
    void drainEffects();
    void setStatusText(const std::string& text);
    void showOpenFailure();
    void pushMonitorLogs(const std::string& textLog, const std::string& hexLog);
    void deleteAll();
    std::string lookup(const char* key, int capacity) const { return catalog_.lookup(key, capacity); }

    LanguageCatalog& catalog_;
    std::unique_ptr<NoticePresenter> ownPresenter_;
    NoticePresenter* presenter_;
    ExtensionMode extensionMode_{false};
    EffectQueue effects_;
    std::unique_ptr<LinkController> link_;
    QTimer* timer_ = nullptr;
    QString languageShown_;  // what list 1017 displayed before the user picked
};

}  // namespace liftdesk
