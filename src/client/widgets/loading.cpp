/*
 * Shows a masked screen with a progress bar while queued files load, then removes it. Starting
 * copies the queue into a view on the running scene, which requests the sheets first and the
 * armatures once the sheets are counted. Each finished file, loaded or not, passes through one
 * counter that moves the bar, tells the owner and ends the screen at the last file.
 */
#include "client/widgets/loading.h"

#include "client/widgets/factories.h"
#include "client/widgets/mask_layer.h"
#include "client/widgets/screen.h"
#include "engine/animation/rig_cache.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/graphics/texture_cache.h"

namespace morvex {

using namespace engine;

namespace {

/// Above every screen and dialog, below the two overlays. Also the screen's tag.
constexpr int kLoadingOrder = 9999;

}  // namespace

class Loading::View : public MaskLayer {
public:
    explicit View(Loading job) : job_(std::move(job)) {
        const double middle = utils::winCenter().x;
        utils::addBackdrop(*this, "public/in_loading_bg.png");
        const std::string tip = LOADING_TIPS[director().random().between(0, LOADING_TIPS.size() - 1)];
        utils::addAt(*this, utils::getOutlinedText("小提示：" + tip, 26), {middle, 100}, anchor::kBottom)
            .setName("loadingTips");

        Node& groove =
            utils::addAt(*this, utils::getImage("public/loading_bar_bg.png"), {middle, 160}, anchor::kBottom);
        loadingBar = &utils::addCentered(groove, std::make_unique<LoadingBar>("public/loading_bar.png"));
        // The bar is centred in its groove and 10 narrower, which leaves 5 free at each end.
        loadingBar->setContentSize({groove.contentSize().width - 10, loadingBar->contentSize().height});
        loadingText = &utils::addCentered(groove, utils::getOutlinedText("loading...", 26));
    }

    void loadSheets() {
        for (const std::string& sheet : job_.sprites) {
            director().textures().loadAsync(*this, sheet + ".png", [this, sheet](bool loaded) {
                // A sheet's frames are added only when its picture has loaded, but the count below
                // goes up either way, or one failed file would keep the screen up.
                if (loaded) trap([&] { director().spriteFrames().addSheet(sheet + ".plist"); });
                countOne();
                if (count_ == std::ssize(job_.sprites)) loadArmatures();
            });
        }
        // Without sheets there is no callback to start the armatures, so they start here.
        if (job_.sprites.empty()) loadArmatures();
    }

private:
    void loadArmatures() {
        for (const std::string& file : job_.armatures)
            director().rigs().loadAsync(*this, file, [this](bool) { countOne(); });
    }

    void countOne() {
        const int total = job_.sprites.size() + job_.armatures.size();
        // The last file goes straight to the end, without a progress call or a bar update.
        if (++count_ == total) return finish();
        // Only the callback depends on the owner; the bar goes on moving when he is gone.
        if (job_.owner_.isAlive() && job_.callbacks_.onProgress)
            trap([&] { job_.callbacks_.onProgress(count_, total); });
        // The 100.0 keeps the fraction: 1 file of 3 reads 33.3%, where whole numbers would give
        // 33.
        loadingBar->setPercent(count_ * 100.0 / total);
        loadingText->setText(fmt::format("loading....({:.1f}%)", loadingBar->percent()));
    }

    void finish() {
        // The callback is held in this view's own job, so it has to run before the view is
        // removed.
        if (job_.owner_.isAlive() && job_.callbacks_.onFinished) trap(job_.callbacks_.onFinished);
        removeFromParent();
    }

    Loading job_;
    // Finished files of both kinds, failed ones included.
    int count_ = 0;
    LoadingBar* loadingBar;
    Label* loadingText;
};

Loading Loading::create(Owner owner, Callbacks callbacks) {
    Loading loading;
    loading.owner_ = std::move(owner);
    loading.callbacks_ = std::move(callbacks);
    return loading;
}

void Loading::start() const {
    // With a total of 0 no file would ever be counted, so the view would never reach its end and
    // would stay up.
    if (sprites.empty() && armatures.empty()) return;
    runningScene().addChild(std::make_unique<View>(*this), kLoadingOrder, kLoadingOrder).loadSheets();
}

}  // namespace morvex
