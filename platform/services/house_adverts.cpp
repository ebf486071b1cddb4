// SPDX-License-Identifier: MIT
#include "platform/services/house_adverts.h"

#include <algorithm>
#include <cmath>

#include "platform/node/node.h"
#include "platform/screen/resources.h"

namespace pw {
namespace {

// Cream card behind a banner picture, so letterboxed promotion art looks deliberate.
constexpr Color kBannerBack{1.0f, 0.97f, 0.92f, 1.0f};

// The parent takes ownership; the returned pointer is only for further setup.
Node* addNode(Node& parent, std::string name, Vec3 position, Vec2 size) {
    auto n = std::make_unique<Node>(std::move(name));
    n->setLocalPosition(position);
    n->setSize(size);
    return parent.addChild(std::move(n));
}

void setPicture(Node& n, Resources& res, std::string_view path, bool preserveAspect) {
    Picture& p = n.addPicture();
    p.setSprite(res.picture(path));
    p.preserveAspect = preserveAspect;
}

// Does nothing to a node that is already gone, so it can be called repeatedly. Clearing the
// reference makes later tests of it fail at once.
void destroyNode(NodeRef& ref) {
    if (Node* n = ref.get()) n->destroy();
    ref = {};
}

} // namespace

// Answers each request through the owner's event queue, so callers get their callback from
// dispatchEvents and not from inside their own call. Adverts may be requested from the start, even
// before update().
class HouseAdverts::Consent final : public ConsentInformation {
public:
    explicit Consent(HouseAdverts& owner) : m_owner(owner) {}
    void update(const ConsentRequestParameters&, std::function<void(Status)> done) override {
        m_owner.post([done = std::move(done)] { done(Status{}); });
    }
    // No consent rules apply to adverts that never leave the device: no form is required.
    void loadAndShowFormIfRequired(std::function<void(Status)> dismissed) override {
        m_owner.post([dismissed = std::move(dismissed)] { dismissed(Status{}); });
    }
    bool canRequestAds() const override { return true; }

private:
    HouseAdverts& m_owner;
};

namespace {

// A banner has no node until load() succeeds, and show() and hide() do nothing before that. The
// first load leaves it hidden until show(); later loads swap the picture and keep the visibility.
class HouseBanner final : public BannerView {
public:
    HouseBanner(HouseAdverts& owner, AdSize size, AdPosition position) : m_owner(owner), m_size(size), m_position(position) {}
    ~HouseBanner() override { destroyNode(m_node); }

    void load(const AdRequest&) override {
        const HouseAdvert* ad = m_owner.nextAdvert();
        Node* overlay = m_owner.overlay();
        // Returning before the old node is destroyed keeps the current banner when no advert fits.
        if (!ad || !overlay) return;
        bool shown = m_node && m_node.get()->activeSelf();
        destroyNode(m_node);
        // The banner spans the screen width; its height follows the adaptive size's aspect.
        Vec2 screen = m_owner.screenUnits();
        // A 1080x168 size on a screen 720 units wide gives 720 * 168 / 1080 = 112 units. Positions
        // count from the centre, so on a height of 1280 the banner sits at +584 or -584, flush
        // with the edge. A zero width gives height 0 instead of a division by zero.
        float h = m_size.width > 0 ? screen.x * float(m_size.height) / float(m_size.width) : 0;
        float y = (screen.y - h) / 2 * (m_position == AdPosition::Top ? 1 : -1);
        Node* n = addNode(*overlay, "HouseBanner", {0, y, 0}, {screen.x, h});
        n->addPicture().tint = kBannerBack;
        Node* pic = addNode(*n, "HouseBannerPicture", {}, {screen.x, h});
        setPicture(*pic, m_owner.resources(), ad->picture, true);
        // The button keeps its own copy, so a tap does not depend on the pointer into the owner's
        // list.
        HouseAdvert copy = *ad;
        pic->addButton().onClick = [owner = &m_owner, copy] { owner->tapped(copy); };
        n->setActive(shown);
        m_node = n->ref();
    }
    void show() override { if (Node* n = m_node.get()) n->setActive(true); }
    void hide() override { if (Node* n = m_node.get()) n->setActive(false); }

private:
    HouseAdverts& m_owner;
    AdSize m_size;
    AdPosition m_position;
    NodeRef m_node;
};

// A full-screen advert that can be shown once. show() builds the page and queues the opened event;
// the close button and closeByBack() both go through dismiss(), which queues the closed event.
// destroy() removes the page without any event.
class HouseInterstitial final : public InterstitialAd {
public:
    HouseInterstitial(HouseAdverts& owner, HouseAdvert advert)
        : m_owner(owner), m_advert(std::move(advert)), m_alive(std::make_shared<bool>(true)) {}
    // Queued events point at handlers inside this object. They check this flag through a weak
    // reference first, so those delivered after destruction do nothing.
    ~HouseInterstitial() override {
        *m_alive = false;
        destroyNode(m_node);
    }

    bool canShowAd() const override { return !m_used && m_owner.overlay(); }
    void show() override {
        if (!canShowAd()) return;
        // Never reset, so a closed advert cannot be shown again.
        m_used = true;
        Node* overlay = m_owner.overlay();
        Vec2 screen = m_owner.screenUnits();
        Node* root = addNode(*overlay, "HouseInterstitial", {}, {screen.x * 2, screen.y * 2});
        setPicture(*root, m_owner.resources(), "Atlas/UI:Backdrop", false);
        Node* pic = addNode(*root, "HouseInterstitialPicture", {}, {screen.x, screen.x * 200 / 640});
        setPicture(*pic, m_owner.resources(), m_advert.picture, true);
        pic->addButton().onClick = [owner = &m_owner, ad = m_advert] { owner->tapped(ad); };
        // The picture is centred and 200/640 of the width high, so 100/640 reaches its top edge.
        // At 720 units the button's centre is at x 290, y 182.5; being 84 wide, it ends 28 units
        // inside the screen's right edge and starts 28 above the picture.
        Node* close = addNode(*root, "HouseInterstitialClose", {screen.x / 2 - 70, screen.x * 100 / 640 + 70, 0}, {84, 84});
        setPicture(*close, m_owner.resources(), "Atlas/UI:Close", false);
        close->addButton().onClick = [this] { dismiss(); };
        m_node = root->ref();
        raise(onAdFullScreenContentOpened);
    }
    void destroy() override { destroyNode(m_node); }
    // The result tells the caller whether the back press was used up: true only while the page is
    // open.
    bool closeByBack() override {
        if (!m_node) return false;
        dismiss();
        return true;
    }

private:
    void dismiss() {
        // Stops a second dismissal from raising a second closed event.
        if (!m_node) return;
        destroyNode(m_node);
        raise(onAdFullScreenContentClosed);
    }
    // The handler is read when the event is delivered, so one attached after show() still runs.
    void raise(std::function<void()>& handler) {
        m_owner.post([alive = std::weak_ptr<bool>(m_alive), h = &handler] {
            if (auto a = alive.lock(); a && *a && *h) (*h)();
        });
    }

    HouseAdverts& m_owner;
    HouseAdvert m_advert;
    std::shared_ptr<bool> m_alive;
    NodeRef m_node;
    bool m_used = false;
};

// Compares ratings by enumerator value, so nextAdvert depends on the enumerators running from the
// mildest to the most mature.
int rank(ContentRating r) { return static_cast<int>(r); }

} // namespace

HouseAdverts::HouseAdverts(HouseAdvertsOptions options)
    : m_options(std::move(options)), m_consent(std::make_unique<Consent>(*this)) {
    // Kept as a reference, not a pointer, so users of overlay() test for null before building on
    // it.
    if (m_options.overlay) m_overlay = m_options.overlay->ref();
}

HouseAdverts::~HouseAdverts() = default;

ConsentInformation& HouseAdverts::consent() { return *m_consent; }

Node* HouseAdverts::overlay() const { return m_overlay.get(); }

// The service counts as initialized only once the event is dispatched, just before `done` runs.
// `done` is called untested and must not be empty.
void HouseAdverts::initialize(std::function<void()> done) {
    post([this, done = std::move(done)] {
        m_initialized = true;
        done();
    });
}

AdSize HouseAdverts::portraitAnchoredAdaptiveBannerSize(int widthPx) {
    // Phone-shaped: about 15 % of the width, between the classic 50 and 90 unit bands scaled.
    int w = std::max(widthPx, 1);
    // For 1080 pixels, 15 % is 162, but the lower bound is 1080 * 50 / 320 = 168, so the result is
    // 168; the upper bound is 303. Widths below 1 count as 1, and both bounds stay at least 1.
    int h = int(std::lround(w * 0.15));
    return {w, std::clamp(h, std::max(1, w * 50 / 320), std::max(1, w * 90 / 320))};
}

std::unique_ptr<BannerView> HouseAdverts::createBanner(const std::string&, AdSize size, AdPosition position) {
    return std::make_unique<HouseBanner>(*this, size, position);
}

void HouseAdverts::loadInterstitial(const std::string&, const AdRequest&,
                                    std::function<void(Result<std::unique_ptr<InterstitialAd>>)> done) {
    // Counts every request, including those that fail.
    ++m_interstitialLoads;
    const HouseAdvert* ad = nextAdvert();
    if (!ad || !overlay()) {
        // Failure is queued like success, so `done` never runs inside this call.
        post([done = std::move(done)] { done(fail("no house advert fits the request configuration")); });
        return;
    }
    // std::function wants copyable callbacks: the advert travels in a shared holder.
    auto made = std::make_shared<std::unique_ptr<InterstitialAd>>(std::make_unique<HouseInterstitial>(*this, *ad));
    post([done = std::move(done), made] { done(std::move(*made)); });
}

void HouseAdverts::post(std::function<void()> event) { m_events.push_back(std::move(event)); }

void HouseAdverts::dispatchEvents() {
    // Only what was due when the pass began; events raised by these callbacks wait for the next.
    std::size_t due = m_events.size();
    // With two events queued, a third posted by the first waits for the next pass, so callbacks
    // that keep posting cannot hold up the frame. The empty test covers a callback that itself
    // dispatches and drains the queue.
    for (std::size_t i = 0; i < due && !m_events.empty(); ++i) {
        // Taken off the queue before it runs, so the callback can post freely without disturbing
        // the event in progress.
        auto e = std::move(m_events.front());
        m_events.pop_front();
        e();
    }
}

// Goes round the list from where the last call stopped, skipping adverts rated above the
// configured maximum. With three adverts and m_next at 4, it tries indexes 1, 2 and 0, then gives
// up with null. An empty list never reaches the modulo. The result points into the options' list.
const HouseAdvert* HouseAdverts::nextAdvert() {
    const auto& ads = m_options.adverts;
    for (std::size_t tried = 0; tried < ads.size(); ++tried) {
        const HouseAdvert& a = ads[m_next % ads.size()];
        ++m_next;
        if (rank(a.rating) <= rank(m_config.maxAdContentRating)) return &a;
    }
    return nullptr;
}

void HouseAdverts::tapped(const HouseAdvert& advert) {
    // Checked at the tap, not at loading, so a changed configuration also applies to adverts
    // already on screen.
    if (m_config.tagForChildDirectedTreatment == ChildDirected::True) return;
    if (!advert.address.empty() && m_options.openAddress) m_options.openAddress(advert.address);
}

} // namespace pw
