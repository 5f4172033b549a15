#include "ui/app_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QString>

#include <memory>

// The resources live in a static library: they must be registered before first use.
static void registerResources() { Q_INIT_RESOURCE(liftdesk); }

namespace liftdesk {

namespace {
constexpr int kIconSizes[] = {16, 32, 48, 128};

// Names the icon's sizes at once but reads its images only when a pixmap is first asked for:
// reading an image loads the image-format plug-ins, a cost start-up need not pay on a platform
// that never draws the window's icon.
class LazyAppIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (int size : kIconSizes) sizes << QSize(size, size);
        return sizes;
    }
    QString key() const override { return QStringLiteral("LiftdeskAppIcon"); }
    QIconEngine* clone() const override { return new LazyAppIconEngine; }

private:
    const QIcon& loaded() {
        if (!icon_) {
            static const bool registered = (registerResources(), true);
            (void)registered;
            icon_ = std::make_unique<QIcon>();
            for (int size : kIconSizes)
                icon_->addFile(QStringLiteral(":/liftdesk/icon-%1.png").arg(size), QSize(size, size));
        }
        return *icon_;
    }
    std::unique_ptr<QIcon> icon_;
};
}  // namespace

QIcon appIcon() { return QIcon(new LazyAppIconEngine); }

}  // namespace liftdesk
