// SPDX-License-Identifier: MIT
#include "platform/screen/layout_parts.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/node/recycling_list.h"
#include "platform/screen/layout_params.h"
#include "platform/screen/resources.h"
#include "platform/time/ease.h"

namespace pw {
namespace {

using K = ValueKind;

} // namespace

// Each component falls back on its own: [5] with the default {0, 0, 1} gives {5, 0, 1}. Entries
// past the third are ignored, and anything but a list gives the whole default.
Vec3 layoutVec3(const Json& j, Vec3 def) {
    if (!j.is_array()) return def;
    Vec3 v = def;
    if (j.size() > 0 && j[0].is_number()) v.x = j[0].get<float>();
    if (j.size() > 1 && j[1].is_number()) v.y = j[1].get<float>();
    if (j.size() > 2 && j[2].is_number()) v.z = j[2].get<float>();
    return v;
}

Vec2 layoutVec2(const Json& j, Vec2 def) {
    Vec3 v = layoutVec3(j, {def.x, def.y, 0});
    return {v.x, v.y};
}

namespace {

// A member of a layout object, or null when the layout leaves it out.
const Json& member(const Json& j, const char* key) {
    // A static null gives the returned reference something lasting to point at. layoutVec2() and
    // layoutVec3() turn it into their default, because null is not a list.
    static const Json none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// The handler's name comes from the part's own key, but its argument is under "arg" for every
// part. An "arg" that is not an integer, such as 1.5, leaves the binding's default in place.
Binding binding(const Json& j, const char* key) {
    Binding b;
    if (auto it = j.find(key); it != j.end() && it->is_string()) b.handler = it->get<std::string>();
    if (auto it = j.find("arg"); it != j.end() && it->is_number_integer()) b.arg = it->get<int>();
    return b;
}

bool hasText(const Json& j, const char* key) {
    auto v = j.find(key);
    return v != j.end() && v->is_string();
}

// A picture a layout names (a text there); a missing one is a fault that names the node.
SpriteRef sprite(const Json& j, const char* key, Node& n, PartReading& r) {
    // The caller must have checked the key with hasText(): the iterator is used without a test for
    // a missing or non-text value.
    auto v = j.find(key);
    // In a hidden subtree the picture is asked for through pictureWhenDrawn(), matching
    // gatherDependencies(), which keeps such pictures apart from those to load ahead.
    SpriteRef s = r.hidden ? r.resources.pictureWhenDrawn(v->get<std::string>()) : r.resources.picture(v->get<std::string>());
    // A missing picture is only recorded; the empty reference is still returned and reading goes
    // on, so one build can report several.
    if (!s) r.errors.push_back("picture not found: " + v->get<std::string>() + " on " + n.name());
    return s;
}

void readPicture(Node& n, const Json& j, PartReading& r) {
    Picture& p = n.addPicture();
    if (hasText(j, "sprite")) p.setSprite(sprite(j, "sprite", n, r));
    // The result can be ignored because parseHtmlColor() writes only on success: a bad colour
    // leaves the tint as it was.
    if (auto t = j.find("tint"); t != j.end() && t->is_string()) parseHtmlColor(t->get<std::string>(), p.tint);
    // Read after the tint on purpose: "alpha" wins over the alpha digits of an #RRGGBBAA tint, so
    // "#FF000080" with "alpha": 1 ends up opaque.
    if (auto a = j.find("alpha"); a != j.end() && a->is_number()) p.tint.a = a->get<float>();
    std::string mode = j.value("mode", std::string("simple"));
    // An unknown mode falls back to Simple without an error here; checkLayout() is what names it.
    // The label's alignments below work the same way.
    p.mode = mode == "tiled" ? DrawMode::Tiled : mode == "filled" ? DrawMode::Filled : DrawMode::Simple;
    p.fillAmount = j.value("fill", 1.0f);
    p.order = j.value("order", 0);
    p.raycastTarget = j.value("raycast", true);
    p.preserveAspect = j.value("preserveAspect", false);
}

void readLabel(Node& n, const Json& j, PartReading&) {
    Label& l = n.addLabel();
    // value() gives the default only when the key is absent. A key that holds an incompatible
    // type, such as a number for this text, throws.
    l.text = j.value("text", std::string());
    l.fontSize = j.value("size", 32.0f);
    if (auto c = j.find("color"); c != j.end() && c->is_string()) parseHtmlColor(c->get<std::string>(), l.color);
    std::string a = j.value("align", std::string("center"));
    l.align = a == "left" ? HAlign::Left : a == "right" ? HAlign::Right : HAlign::Center;
    std::string v = j.value("valign", std::string("middle"));
    l.valign = v == "top" ? VAlign::Top : v == "bottom" ? VAlign::Bottom : VAlign::Middle;
    l.wrap = j.value("wrap", true);
    l.bold = j.value("bold", false);
    l.order = j.value("order", 0);
    // The fallback is the label's own current value, so the default for this and growTo lives in
    // Label and not here.
    l.shrinkTo = j.value("shrinkTo", l.shrinkTo);
    l.growTo = j.value("growTo", l.growTo);
}

void readButton(Node& n, const Json& j, PartReading&) {
    Button& b = n.addButton();
    b.binding = binding(j, "onClick");
    b.interactable = j.value("interactable", true);
}

void readSlider(Node& n, const Json& j, PartReading&) {
    Slider& s = n.addSlider();
    s.minValue = j.value("min", 0.0f);
    s.maxValue = j.value("max", 1.0f);
    // Must follow minValue, which is its default: {"min": 5, "max": 10} starts the slider at 5,
    // not 0.
    s.value = j.value("value", s.minValue);
    s.wholeNumbers = j.value("wholeNumbers", false);
    s.interactable = j.value("interactable", true);
    s.binding = binding(j, "onValueChanged");
}

void readDropdown(Node& n, const Json& j, PartReading& r) {
    Dropdown& d = n.addDropdown();
    // Entries that are not texts are dropped and take no index: in ["A", 3, "B"], "B" becomes
    // option 1.
    if (auto o = j.find("options"); o != j.end() && o->is_array())
        for (auto& e : *o)
            if (e.is_string()) d.options.push_back(e.get<std::string>());
    d.value = j.value("value", 0);
    d.binding = binding(j, "onValueChanged");
    if (hasText(j, "list")) d.listSprite = sprite(j, "list", n, r);
    if (hasText(j, "item")) d.itemSprite = sprite(j, "item", n, r);
    if (hasText(j, "itemSelected")) d.itemSelectedSprite = sprite(j, "itemSelected", n, r);
    d.rowHeight = j.value("rowHeight", 0.0f);
}

void readInput(Node& n, const Json& j, PartReading&) {
    InputField& f = n.addInputField();
    f.text = j.value("text", std::string());
    f.maxLength = j.value("maxLength", 0);
    f.digitsOnly = j.value("digitsOnly", false);
    f.selectAllOnFocus = j.value("selectAllOnFocus", false);
    f.interactable = j.value("interactable", true);
    f.binding = binding(j, "onEndEdit");
}

void readScroll(Node& n, const Json& j, PartReading&) {
    ScrollView& s = n.addScrollView();
    s.horizontal = j.value("horizontal", true);
    // Must follow `horizontal`, because its default is the opposite. With neither key the view
    // scrolls sideways only, "horizontal": false alone makes it vertical, and scrolling both ways
    // needs "vertical": true written out.
    s.vertical = j.value("vertical", !s.horizontal);
    s.inertia = j.value("inertia", true);
    n.setClipsChildren(true);
}

void readList(Node& n, const Json& j, PartReading& r) {
    auto list = std::make_unique<RecyclingList>(n);
    list->spacing = j.value("spacing", 0.0f);
    std::string cell = j.value("cell", std::string());
    // The factory outlives this reading: it keeps the builder's hook, not the reading.
    const auto* make = &r.instantiate;
    // The hook is tested when a cell is wanted, not now, so it may be set after the layout is
    // read; until then the factory returns null. `make` points to the hook itself, so its owner
    // must outlive the list, while the cell's name is copied.
    list->makeCell = [make, cell](Node& parent) -> Node* { return *make ? (*make)(cell, parent) : nullptr; };
    n.setRecyclingList(std::move(list));
}

void readAnimation(Node& n, const Json& j, PartReading& r) {
    AnimationPlayer& a = n.addAnimation();
    if (auto c = j.find("clip"); c != j.end() && c->is_string()) {
        a.clip = r.resources.animation(c->get<std::string>());
        if (!a.clip) r.errors.push_back("animation not found: " + c->get<std::string>());
        // A clip that was not found never plays, whatever "playing" says. Without a "clip" key the
        // flag is not read at all.
        a.playing = a.clip && j.value("playing", true);
    }
}

void readCollider(Node& n, const Json& j, PartReading&) {
    BoxCollider& c = n.addCollider();
    c.size = layoutVec2(member(j, "size"), c.size);
    c.offset = layoutVec2(member(j, "offset"), c.offset);
    c.trigger = j.value("trigger", false);
}

void readAudio(Node& n, const Json& a, PartReading& r) {
    AudioSource src;
    src.clipPath = a.value("clip", std::string());
    src.loop = a.value("loop", false);
    src.volume = a.value("volume", 1.0f);
    src.playOnAwake = a.value("playOnAwake", false);
    // Without an audio system the source is still added with its settings but has no player, and
    // its clip is neither looked up nor reported as missing.
    if (r.audio) {
        src.player = r.audio->createPlayer();
        src.player->setLoop(src.loop);
        src.player->setVolume(src.volume);
        if (!src.clipPath.empty()) {
            auto file = r.resources.soundFile(src.clipPath);
            // An unknown path is turned into a failed Result so that it and a failed load both end
            // in the single "sound not found" error below. The loader is not called with an empty
            // file.
            auto clip = file.empty() ? Result<ClipRef>(fail("no sound ", src.clipPath)) : r.audio->loadClip(file, src.clipPath);
            if (clip) src.player->setClip(*clip);
            else r.errors.push_back("sound not found: " + src.clipPath);
        }
    }
    // Added even when its sound failed to load, so the node's sources keep the order and number of
    // the layout's entries.
    n.audio().push_back(std::move(src));
}

void readInvoke(Node& n, const Json& j, PartReading&) {
    TimedCall c;
    c.binding = binding(j, "handler");
    c.after = j.value("after", 0.0f);
    // Only the exact text "real" picks the real clock; anything else runs on game time. Show steps
    // have the opposite default.
    c.clock = j.value("clock", std::string("game")) == "real" ? Clock::Real : Clock::Game;
    n.timedCalls().push_back(std::move(c));
}

void readShowStep(Node& n, const Json& s, PartReading&) {
    ShowStep step;
    std::string kind = s.value("kind", std::string("scale"));
    step.kind = kind == "alpha" ? ShowStep::Kind::Alpha : kind == "move" ? ShowStep::Kind::Move : ShowStep::Kind::Scale;
    // The defaults suit a scale step: x and y grow from 0 to 1 while z stays 1. A list fills in
    // from the front, so "from": [0.5] gives {0.5, 0, 1}.
    step.from = layoutVec3(member(s, "from"), {0, 0, 1});
    step.to = layoutVec3(member(s, "to"), {1, 1, 1});
    step.duration = s.value("duration", 0.3f);
    step.delay = s.value("delay", 0.0f);
    easeFromName(s.value("ease", std::string("OutBack")), step.ease);
    step.clock = s.value("clock", std::string("real")) == "game" ? Clock::Game : Clock::Real;
    n.showSteps().push_back(step);
}

// A handler call with the layout's int argument, for parts that pass nothing else.
template <class Set>
void hookUpCall(Node& n, Binding& b, const FindHandler& find, Set set) {
    // An unbound part is left alone. When `find` returns no handler, nothing is set and the part
    // stays without a call.
    if (!b.bound()) return;
    if (HandlerCall call = find(n, b)) {
        // The arguments are built once and copied into the closure with the handler, so later
        // changes to the binding do not affect a call already hooked up.
        HandlerArgs args;
        args.i = b.arg;
        set([call, args] { call(args); });
    }
}

// A value-change handler: the new value goes into the handler's arguments at `field`.
template <class Value, class Field>
void hookUpChange(Node& n, Binding& b, std::function<void(Value)>& to, const FindHandler& find, Field HandlerArgs::*field) {
    // A handler already in place is kept, which makes binding the same node again harmless and
    // lets code set its own handler first.
    if (to || !b.bound()) return;
    if (HandlerCall call = find(n, b))
        to = [call, field](Value v) {
            // Fresh arguments for each call, with only `field` filled in: the slider passes its
            // value in `f`, the dropdown its index in `i`.
            HandlerArgs a;
            a.*field = v;
            call(a);
        };
}

// The one table behind building, checking and gathering dependencies. An entry holds the key,
// whether it takes a list of entries, the allowed keys with their kinds, the reader, then optional
// functions that find child nodes and handlers. A new key must be listed here to pass
// checkLayout(), and its reader must also read it. findLayoutPart() hands out pointers into the
// table, so it must not change while the program runs.
const std::vector<LayoutPart> kParts = {
    {"picture", false,
     {{"sprite", K::Picture}, {"tint", K::Color}, {"alpha", K::Number}, {"mode", K::Text, {"simple", "tiled", "filled"}},
      {"fill", K::Number}, {"order", K::Number}, {"raycast", K::Bool}, {"preserveAspect", K::Bool}},
     readPicture},
    {"label", false,
     {{"text", K::Text}, {"size", K::Number}, {"color", K::Color}, {"align", K::Text, {"left", "center", "right"}},
      {"valign", K::Text, {"top", "middle", "bottom"}}, {"wrap", K::Bool}, {"bold", K::Bool}, {"order", K::Number},
      {"shrinkTo", K::Number}, {"growTo", K::Number}},
     readLabel},
    {"button", false, {{"onClick", K::Handler}, {"arg", K::Number}, {"interactable", K::Bool}}, readButton, nullptr,
     [](Node& n, const FindHandler& find) {
         Button* b = n.button();
         // hookUpCall() runs the setter before it returns, so capturing `b` by reference is fine.
         // An onClick that is already set is not replaced.
         if (b && !b->onClick) hookUpCall(n, b->binding, find, [&](std::function<void()> f) { b->onClick = std::move(f); });
     }},
    {"slider", false,
     {{"value", K::Number}, {"min", K::Number}, {"max", K::Number}, {"wholeNumbers", K::Bool}, {"fill", K::Child},
      {"handle", K::Child}, {"onValueChanged", K::Handler}, {"arg", K::Number}, {"interactable", K::Bool}},
     readSlider,
     [](Node& n, const FindChild& child) {
         // Needs readSlider() to have run, because the pointer is used without a test. The
         // dropdown, input and scroll entries rely on their readers in the same way. Child nodes
         // already set are kept.
         Slider& s = *n.slider();
         if (!s.fill) s.fill = child("fill");
         if (!s.handle) s.handle = child("handle");
     },
     [](Node& n, const FindHandler& find) {
         if (Slider* s = n.slider()) hookUpChange(n, s->binding, s->onValueChanged, find, &HandlerArgs::f);
     }},
    {"dropdown", false,
     {{"options", K::List}, {"value", K::Number}, {"caption", K::Child}, {"onValueChanged", K::Handler},
      {"arg", K::Number}, {"interactable", K::Bool}, {"list", K::Picture}, {"item", K::Picture},
      {"itemSelected", K::Picture}, {"rowHeight", K::Number}},
     readDropdown,
     [](Node& n, const FindChild& child) {
         Dropdown& d = *n.dropdown();
         if (!d.caption) d.caption = child("caption");
     },
     [](Node& n, const FindHandler& find) {
         if (Dropdown* d = n.dropdown()) hookUpChange(n, d->binding, d->onValueChanged, find, &HandlerArgs::i);
     }},
    {"input", false,
     {{"text", K::Text}, {"maxLength", K::Number}, {"digitsOnly", K::Bool}, {"selectAllOnFocus", K::Bool},
      {"textNode", K::Child}, {"placeholder", K::Child}, {"onEndEdit", K::Handler}, {"arg", K::Number}, {"interactable", K::Bool}},
     readInput,
     [](Node& n, const FindChild& child) {
         InputField& f = *n.inputField();
         if (!f.textNode) f.textNode = child("textNode");
         if (!f.placeholder) f.placeholder = child("placeholder");
     },
     [](Node& n, const FindHandler& find) {
         InputField* f = n.inputField();
         if (!f || f->onEndEdit || !f->binding.bound()) return;
         // The layout's "arg" tells fields that share a handler apart (the title of slot 0, 1, 2).
         if (HandlerCall call = find(n, f->binding))
             f->onEndEdit = [call, arg = f->binding.arg](const std::string& s) {
                 HandlerArgs a;
                 a.i = arg;
                 a.s = s;
                 call(a);
             };
     }},
    {"scroll", false, {{"content", K::Child}, {"horizontal", K::Bool}, {"vertical", K::Bool}, {"inertia", K::Bool}},
     readScroll,
     [](Node& n, const FindChild& child) {
         ScrollView& s = *n.scrollView();
         if (!s.content) s.content = child("content");
     }},
    {"list", false, {{"cell", K::Template}, {"spacing", K::Number}}, readList},
    {"animation", false, {{"clip", K::Animation}, {"playing", K::Bool}}, readAnimation},
    {"collider", false, {{"size", K::List}, {"offset", K::List}, {"trigger", K::Bool}}, readCollider},
    {"audio", true, {{"clip", K::Sound}, {"loop", K::Bool}, {"volume", K::Number}, {"playOnAwake", K::Bool}}, readAudio},
    {"invoke", false, {{"handler", K::Handler}, {"after", K::Number}, {"clock", K::Text, {"real", "game"}}}, readInvoke,
     nullptr,
     [](Node& n, const FindHandler& find) {
         // Goes over every timed call of the node and skips those with a call, so a second binding
         // fills in only what is still open.
         for (TimedCall& c : n.timedCalls())
             if (!c.call) hookUpCall(n, c.binding, find, [&](std::function<void()> f) { c.call = std::move(f); });
     }},
    {"showAnimation", true,
     {{"kind", K::Text, {"scale", "alpha", "move"}}, {"from", K::Any}, {"to", K::Any}, {"duration", K::Number},
      {"delay", K::Number}, {"ease", K::Ease}, {"clock", K::Text, {"real", "game"}}},
     readShowStep},
};

// Keys of the node itself. Part keys such as "picture" are not repeated here, because the checker
// looks them up in kParts first.
const std::vector<LayoutKey> kNodeKeys = {
    {"name", K::Text},       {"tag", K::Text},          {"active", K::Bool},      {"position", K::List},
    {"scale", K::List},      {"size", K::List},         {"prefab", K::Template},  {"params", K::Object},
    {"sortingGroup", K::Bool}, {"clip", K::Bool},       {"controllers", K::List}, {"children", K::List},
};

const std::vector<LayoutKey> kControllerKeys = {{"type", K::Text}, {"values", K::Object}};

// Returns -1 for anything that is not a hex digit, so a caller must test before doing arithmetic
// with the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Controller values name atlases as texts ("SA_UI": "Atlas/UI"), wherever they sit in them.
void gatherAtlases(const Json& v, std::vector<std::string>& atlases) {
    // Only a text that begins with "Atlas/" counts: "Atlas/UI" is taken, "UI/Atlas/" is not. Lists
    // and objects are searched to any depth, and repeated names are added again.
    if (v.is_string() && v.get<std::string>().rfind("Atlas/", 0) == 0) atlases.push_back(v.get<std::string>());
    else if (v.is_structured())
        for (auto& e : v) gatherAtlases(e, atlases);
}

} // namespace

std::span<const LayoutPart> layoutParts() { return kParts; }

// Returns null for an unknown key, which the checker uses to tell a part from a plain key. The
// pointer stays valid because kParts is never changed.
const LayoutPart* findLayoutPart(std::string_view key) {
    for (const LayoutPart& p : kParts)
        if (p.key == key) return &p;
    return nullptr;
}

std::span<const LayoutKey> layoutNodeKeys() { return kNodeKeys; }
std::span<const LayoutKey> layoutControllerKeys() { return kControllerKeys; }

namespace {

// `hidden`: the layout starts this subtree hidden, so its own pictures are decoded when first
// drawn and nothing loads them ahead (atlas sprites still come with their pages).
void gatherDependencies(const Json& node, const std::function<const Json*(std::string_view)>& templates,
                        LayoutDependencies& out, bool hidden) {
    if (!node.is_object()) return;
    // The flag can only be turned on: a child with "active": true below a hidden node still counts
    // as hidden. It is passed by value, so siblings are not affected.
    if (auto a = node.find("active"); a != node.end() && a->is_boolean() && !a->get<bool>()) hidden = true;
    // Follows a template as if its nodes stood here, with the same hidden flag. An unknown
    // template adds nothing.
    auto fromTemplate = [&](const Json& name, const Json* params = nullptr) {
        if (!name.is_string()) return;
        const Json* t = templates(name.get<std::string>());
        if (!t) return;
        std::vector<std::string> missing;   // the builder reports them
        // Parameters go in before the search, because a picture or a nested template may itself be
        // written as "$name" and would otherwise be gathered under that text.
        if (params && params->is_object()) gatherDependencies(withParams(*t, *params, missing), templates, out, hidden);
        else gatherDependencies(*t, templates, out, hidden);
    };
    auto fromEntry = [&](const LayoutPart& part, const Json& entry) {
        if (!entry.is_object()) return;
        // The kinds in the table decide what is gathered, so a new part with a Picture, Animation
        // or Template key is covered without a change here. Sounds are not gathered.
        for (const LayoutKey& k : part.keys) {
            auto v = entry.find(std::string(k.name));
            if (v == entry.end() || !v->is_string()) continue;
            if (k.kind == K::Picture) {
                std::string picture = v->get<std::string>();
                // In a hidden subtree a name with a ':' still goes to `pictures`, and only names
                // without one go to `hiddenPictures`. In a visible subtree both go to `pictures`.
                if (!hidden || picture.find(':') != std::string::npos) out.pictures.push_back(std::move(picture));
                else out.hiddenPictures.push_back(std::move(picture));
            }
            else if (k.kind == K::Animation) out.animations.push_back(v->get<std::string>());
            else if (k.kind == K::Template) fromTemplate(*v);
        }
    };
    // The template adds to what the node itself names and does not replace it: the instance's own
    // parts, controllers and children are still gathered below.
    if (auto p = node.find("prefab"); p != node.end()) {
        auto params = node.find("params");
        fromTemplate(*p, params == node.end() ? nullptr : &*params);
    }
    for (const LayoutPart& part : kParts) {
        auto it = node.find(std::string(part.key));
        if (it == node.end()) continue;
        // A list part is read entry by entry. Any other value goes to fromEntry() whole, which
        // ignores it unless it is an object.
        if (part.list && it->is_array())
            for (auto& e : *it) fromEntry(part, e);
        else
            fromEntry(part, *it);
    }
    // Entries that are just a type name carry no values, so only objects are searched for atlases.
    if (auto c = node.find("controllers"); c != node.end() && c->is_array())
        for (auto& entry : *c)
            if (entry.is_object())
                if (auto v = entry.find("values"); v != entry.end()) gatherAtlases(*v, out.atlases);
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (auto& child : *c) gatherDependencies(child, templates, out, hidden);
}

} // namespace

// Starts as visible and adds to `out` without clearing it or removing repeats, so several layouts
// can be gathered into one result.
void gatherLayoutDependencies(const Json& node, const std::function<const Json*(std::string_view)>& templates,
                              LayoutDependencies& out) {
    gatherDependencies(node, templates, out, false);
}

// Accepts exactly '#' and six or eight hex digits in either case; short forms and colour names are
// refused.
bool parseHtmlColor(std::string_view t, Color& out) {
    if (t.size() != 7 && t.size() != 9) return false;
    if (t[0] != '#') return false;
    // The fourth entry starts at 255 so that a colour without alpha digits is opaque.
    int v[4] = {0, 0, 0, 255};
    // Reads one pair of digits per channel: 7 characters give 3 pairs and 9 give 4. For "#FF8000",
    // i = 1 reads '8' and '0', which makes 8 * 16 + 0 = 128, or about 0.5 after the division
    // below.
    for (std::size_t i = 0; i < (t.size() - 1) / 2; ++i) {
        int hi = hexDigit(t[1 + i * 2]), lo = hexDigit(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    // Written only once every digit has been read, so a failure leaves the caller's colour
    // untouched. readPicture() and readLabel() depend on this to keep their defaults.
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

} // namespace pw
