#include "platform/screen/layout_builder.h"

#include <typeinfo>

#include "platform/audio/audio_system.h"
#include "platform/node/recycling_list.h"
#include "platform/screen/resources.h"

namespace pw {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Vec3 vec3(const nlohmann::json& j, Vec3 def) {
    if (!j.is_array()) return def;
    Vec3 v = def;
    if (j.size() > 0 && j[0].is_number()) v.x = j[0].get<float>();
    if (j.size() > 1 && j[1].is_number()) v.y = j[1].get<float>();
    if (j.size() > 2 && j[2].is_number()) v.z = j[2].get<float>();
    return v;
}

// A member of a layout object, or null when the layout leaves it out.
const nlohmann::json& member(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

Vec2 vec2(const nlohmann::json& j, Vec2 def) {
    Vec3 v = vec3(j, {def.x, def.y, 0});
    return {v.x, v.y};
}

Binding binding(const nlohmann::json& j, const char* key) {
    Binding b;
    if (auto it = j.find(key); it != j.end() && it->is_string()) b.handler = it->get<std::string>();
    if (auto it = j.find("arg"); it != j.end() && it->is_number_integer()) b.arg = it->get<int>();
    return b;
}

// Finds a node by name: in the subtree first, then in every scope in order.
Node* lookup(Node& subtree, const std::vector<Node*>& scopes, std::string_view name, Node* self) {
    if (self)
        if (Node* n = self->find(name)) return n;
    if (Node* n = subtree.find(name)) return n;
    for (Node* s : scopes)
        if (s)
            if (Node* n = s->find(name)) return n;
    return nullptr;
}

class Context final : public BindContext {
public:
    Context(Node& subtree, const std::vector<Node*>& scopes, Node& self, const nlohmann::json& values, Resources& res,
            std::vector<std::string>& errors, const std::string& who)
        : m_subtree(subtree), m_scopes(scopes), m_self(self), m_values(values), m_res(res), m_errors(errors), m_who(who) {}

    Node* findNode(std::string_view name) override { return lookup(m_subtree, m_scopes, name, &m_self); }
    Behaviour* findController(const std::type_info& type) override {
        Behaviour* found = nullptr;
        auto search = [&](Node& root) {
            root.visit([&](Node& n) {
                if (found || n.pendingDestroy()) return;
                for (auto& b : n.behaviours())
                    if (typeid(*b) == type) { found = b.get(); return; }
            });
        };
        search(m_subtree);
        for (Node* s : m_scopes)
            if (!found && s) search(*s);
        return found;
    }
    std::shared_ptr<const Atlas> loadAtlas(std::string_view path) override { return m_res.atlas(path); }
    const nlohmann::json* value(std::string_view name) override {
        if (!m_values.is_object()) return nullptr;
        auto it = m_values.find(std::string(name));
        return it == m_values.end() ? nullptr : &*it;
    }
    void error(std::string message) override { m_errors.push_back(m_who + ": " + message); }

private:
    Node& m_subtree;
    const std::vector<Node*>& m_scopes;
    Node& m_self;
    const nlohmann::json& m_values;
    Resources& m_res;
    std::vector<std::string>& m_errors;
    std::string m_who;
};

} // namespace

bool parseHtmlColor(std::string_view t, Color& out) {
    if (t.size() != 7 && t.size() != 9) return false;
    if (t[0] != '#') return false;
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < (t.size() - 1) / 2; ++i) {
        int hi = hexDigit(t[1 + i * 2]), lo = hexDigit(t[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = hi * 16 + lo;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

LayoutBuilder::LayoutBuilder(Services& s, const ControllerRegistry& r, std::function<const nlohmann::json*(std::string_view)> p)
    : m_services(s), m_registry(r), m_prefabs(std::move(p)) {}

std::unique_ptr<Node> LayoutBuilder::build(const nlohmann::json& j) {
    auto n = std::make_unique<Node>();
    buildInto(*n, j);
    return n;
}

void LayoutBuilder::buildInto(Node& n, const nlohmann::json& j) {
    if (!j.is_object()) {
        m_errors.push_back("layout node is not an object");
        return;
    }
    if (auto p = j.find("prefab"); p != j.end() && p->is_string()) {
        const nlohmann::json* pre = m_prefabs(p->get<std::string>());
        if (!pre) m_errors.push_back("no template " + p->get<std::string>());
        else buildInto(n, *pre);
    }
    if (auto it = j.find("name"); it != j.end() && it->is_string()) n.setName(it->get<std::string>());
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) n.setTag(it->get<std::string>());
    if (auto it = j.find("position"); it != j.end()) n.setLocalPosition(vec3(*it, n.localPosition()));
    if (auto it = j.find("scale"); it != j.end()) n.setLocalScale(vec3(*it, n.localScale()));
    if (auto it = j.find("size"); it != j.end()) n.setSize(vec2(*it, n.size()));
    if (j.value("sortingGroup", false)) n.setSortingGroup(true);
    if (j.value("clip", false)) n.setClipsChildren(true);
    addParts(n, j);
    if (auto it = j.find("children"); it != j.end() && it->is_array()) {
        for (auto& c : *it) {
            auto child = std::make_unique<Node>();
            buildInto(*child, c);
            n.addChild(std::move(child));
        }
    }
    // Hidden state last, so that the whole subtree is built before anything is announced.
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) n.setActive(it->get<bool>());
    if (auto it = j.find("controllers"); it != j.end() && it->is_array()) {
        for (auto& c : *it) {
            std::string type = c.is_string() ? c.get<std::string>() : c.value("type", std::string());
            // On a template instance, a controller the template already put on this node takes the
            // instance's values over its own instead of being added twice.
            if (j.contains("prefab") && overrideValues(n, type, c)) continue;
            const ControllerType* t = m_registry.find(type);
            if (!t) {
                m_errors.push_back("unknown controller type " + type + " on " + n.name());
                continue;
            }
            auto b = t->make();
            b->m_typeName = type;
            if (auto* ctl = dynamic_cast<Controller*>(b.get())) ctl->m_services = &m_services;
            Behaviour* made = n.addBehaviour(std::move(b));
            m_made.push_back({made, n.ref(), c.is_object() ? c.value("values", nlohmann::json::object()) : nlohmann::json::object()});
        }
    }
}

bool LayoutBuilder::overrideValues(Node& n, const std::string& type, const nlohmann::json& entry) {
    NodeRef ref = n.ref();
    for (Made& m : m_made) {
        if (!m.behaviour || !(m.node == ref) || m.behaviour->typeName() != type) continue;
        if (entry.is_object())
            if (auto v = entry.find("values"); v != entry.end() && v->is_object())
                for (auto& [key, value] : v->items()) m.values[key] = value;
        return true;
    }
    return false;
}

void LayoutBuilder::addParts(Node& n, const nlohmann::json& j) {
    Resources& res = *m_services.resources;
    if (auto it = j.find("picture"); it != j.end() && it->is_object()) {
        Picture& p = n.addPicture();
        if (auto s = it->find("sprite"); s != it->end() && s->is_string()) {
            p.setSprite(res.picture(s->get<std::string>()));
            if (!p.sprite) m_errors.push_back("picture not found: " + s->get<std::string>() + " on " + n.name());
        }
        if (auto t = it->find("tint"); t != it->end() && t->is_string()) parseHtmlColor(t->get<std::string>(), p.tint);
        if (auto a = it->find("alpha"); a != it->end() && a->is_number()) p.tint.a = a->get<float>();
        std::string mode = it->value("mode", std::string("simple"));
        p.mode = mode == "tiled" ? DrawMode::Tiled : mode == "filled" ? DrawMode::Filled : DrawMode::Simple;
        p.fillAmount = it->value("fill", 1.0f);
        p.order = it->value("order", 0);
        p.raycastTarget = it->value("raycast", true);
        p.preserveAspect = it->value("preserveAspect", false);
    }
    if (auto it = j.find("label"); it != j.end() && it->is_object()) {
        Label& l = n.addLabel();
        l.text = it->value("text", std::string());
        l.fontSize = it->value("size", 32.0f);
        if (auto c = it->find("color"); c != it->end() && c->is_string()) parseHtmlColor(c->get<std::string>(), l.color);
        std::string a = it->value("align", std::string("center"));
        l.align = a == "left" ? HAlign::Left : a == "right" ? HAlign::Right : HAlign::Center;
        std::string v = it->value("valign", std::string("middle"));
        l.valign = v == "top" ? VAlign::Top : v == "bottom" ? VAlign::Bottom : VAlign::Middle;
        l.wrap = it->value("wrap", true);
        l.bold = it->value("bold", false);
        l.order = it->value("order", 0);
    }
    if (auto it = j.find("button"); it != j.end() && it->is_object()) {
        Button& b = n.addButton();
        b.binding = binding(*it, "onClick");
        b.interactable = it->value("interactable", true);
    }
    if (auto it = j.find("slider"); it != j.end() && it->is_object()) {
        Slider& s = n.addSlider();
        s.minValue = it->value("min", 0.0f);
        s.maxValue = it->value("max", 1.0f);
        s.value = it->value("value", s.minValue);
        s.wholeNumbers = it->value("wholeNumbers", false);
        s.interactable = it->value("interactable", true);
        s.binding = binding(*it, "onValueChanged");
        m_made.push_back({nullptr, n.ref(), *it});   // fill and handle are found at bind time
    }
    if (auto it = j.find("dropdown"); it != j.end() && it->is_object()) {
        Dropdown& d = n.addDropdown();
        if (auto o = it->find("options"); o != it->end() && o->is_array())
            for (auto& e : *o) if (e.is_string()) d.options.push_back(e.get<std::string>());
        d.value = it->value("value", 0);
        d.binding = binding(*it, "onValueChanged");
        auto sprite = [&](const char* key, SpriteRef& to) {
            if (auto v = it->find(key); v != it->end() && v->is_string()) {
                to = res.picture(v->get<std::string>());
                if (!to) m_errors.push_back("picture not found: " + v->get<std::string>() + " on " + n.name());
            }
        };
        sprite("list", d.listSprite);
        sprite("item", d.itemSprite);
        sprite("itemSelected", d.itemSelectedSprite);
        d.rowHeight = it->value("rowHeight", 0.0f);
        m_made.push_back({nullptr, n.ref(), *it});
    }
    if (auto it = j.find("input"); it != j.end() && it->is_object()) {
        InputField& f = n.addInputField();
        f.text = it->value("text", std::string());
        f.maxLength = it->value("maxLength", 0);
        f.digitsOnly = it->value("digitsOnly", false);
        f.selectAllOnFocus = it->value("selectAllOnFocus", false);
        f.interactable = it->value("interactable", true);
        f.binding = binding(*it, "onEndEdit");
        m_made.push_back({nullptr, n.ref(), *it});
    }
    if (auto it = j.find("scroll"); it != j.end() && it->is_object()) {
        ScrollView& s = n.addScrollView();
        s.horizontal = it->value("horizontal", true);
        s.vertical = it->value("vertical", !s.horizontal);
        s.inertia = it->value("inertia", true);
        n.setClipsChildren(true);
        m_made.push_back({nullptr, n.ref(), *it});
    }
    if (auto it = j.find("list"); it != j.end() && it->is_object()) {
        auto list = std::make_unique<RecyclingList>(n);
        list->spacing = it->value("spacing", 0.0f);
        std::string cell = it->value("cell", std::string());
        list->makeCell = [this, cell](Node& parent) -> Node* { return instantiate ? instantiate(cell, parent) : nullptr; };
        n.setRecyclingList(std::move(list));
    }
    if (auto it = j.find("animation"); it != j.end() && it->is_object()) {
        AnimationPlayer& a = n.addAnimation();
        if (auto c = it->find("clip"); c != it->end() && c->is_string()) {
            a.clip = res.animation(c->get<std::string>());
            if (!a.clip) m_errors.push_back("animation not found: " + c->get<std::string>());
            a.playing = a.clip && it->value("playing", true);
        }
    }
    if (auto it = j.find("collider"); it != j.end() && it->is_object()) {
        BoxCollider& c = n.addCollider();
        c.size = vec2(member(*it, "size"), c.size);
        c.offset = vec2(member(*it, "offset"), c.offset);
        c.trigger = it->value("trigger", false);
    }
    if (auto it = j.find("audio"); it != j.end() && it->is_array()) {
        for (auto& a : *it) {
            AudioSource src;
            src.clipPath = a.value("clip", std::string());
            src.loop = a.value("loop", false);
            src.volume = a.value("volume", 1.0f);
            src.playOnAwake = a.value("playOnAwake", false);
            if (m_services.audio) {
                src.player = m_services.audio->createPlayer();
                src.player->setLoop(src.loop);
                src.player->setVolume(src.volume);
                if (!src.clipPath.empty()) {
                    auto file = res.soundFile(src.clipPath);
                    auto clip = file.empty() ? Result<ClipRef>(fail("no sound ", src.clipPath)) : m_services.audio->loadClip(file, src.clipPath);
                    if (clip) src.player->setClip(*clip);
                    else m_errors.push_back("sound not found: " + src.clipPath);
                }
            }
            n.audio().push_back(std::move(src));
        }
    }
    if (auto it = j.find("invoke"); it != j.end() && it->is_object()) {
        TimedCall c;
        c.binding = binding(*it, "handler");
        c.after = it->value("after", 0.0f);
        c.clock = it->value("clock", std::string("game")) == "real" ? Clock::Real : Clock::Game;
        n.timedCalls().push_back(std::move(c));
    }
    if (auto it = j.find("showAnimation"); it != j.end() && it->is_array()) {
        for (auto& s : *it) {
            ShowStep step;
            std::string kind = s.value("kind", std::string("scale"));
            step.kind = kind == "alpha" ? ShowStep::Kind::Alpha : kind == "move" ? ShowStep::Kind::Move : ShowStep::Kind::Scale;
            step.from = vec3(member(s, "from"), {0, 0, 1});
            step.to = vec3(member(s, "to"), {1, 1, 1});
            step.duration = s.value("duration", 0.3f);
            step.delay = s.value("delay", 0.0f);
            easeFromName(s.value("ease", std::string("OutBack")), step.ease);
            step.clock = s.value("clock", std::string("real")) == "game" ? Clock::Game : Clock::Real;
            n.showSteps().push_back(step);
        }
    }
}

Status LayoutBuilder::bind(Node& subtree, const std::vector<Node*>& scopes) {
    std::vector<Made> made;
    made.swap(m_made);
    for (auto& m : made) {
        Node* n = m.node.get();
        if (!n) continue;
        if (!m.behaviour) {
            // Widget parts that name their child nodes.
            auto ref = [&](const char* key) -> NodeRef {
                if (auto it = m.values.find(key); it != m.values.end() && it->is_string()) {
                    Node* c = n->find(it->get<std::string>());
                    if (!c) m_errors.push_back(n->name() + ": no node named " + it->get<std::string>());
                    return c ? c->ref() : NodeRef{};
                }
                return {};
            };
            if (Slider* s = n->slider()) { if (!s->fill) s->fill = ref("fill"); if (!s->handle) s->handle = ref("handle"); }
            if (Dropdown* d = n->dropdown()) if (!d->caption) d->caption = ref("caption");
            if (InputField* f = n->inputField()) {
                if (!f->textNode) f->textNode = ref("textNode");
                if (!f->placeholder) f->placeholder = ref("placeholder");
            }
            if (ScrollView* sv = n->scrollView()) if (!sv->content) sv->content = ref("content");
            continue;
        }
        const ControllerType* t = m_registry.find(m.behaviour->typeName());
        Context ctx(subtree, scopes, *n, m.values, *m_services.resources, m_errors, m.behaviour->typeName() + " on " + n->name());
        t->bind(*m.behaviour, ctx);
    }
    Status s = resolveHandlers(subtree, scopes);
    if (!m_errors.empty()) {
        std::string all;
        for (auto& e : m_errors) all += (all.empty() ? "" : "; ") + e;
        return fail(all);
    }
    return s;
}

Status LayoutBuilder::resolveHandlers(Node& subtree, const std::vector<Node*>& scopes) {
    struct Target { Behaviour* b; const HandlerFn* fn; };
    auto findHandler = [&](Node& from, const std::string& wanted) -> std::optional<Target> {
        std::string type, method = wanted;
        if (auto dot = wanted.find('.'); dot != std::string::npos) { type = wanted.substr(0, dot); method = wanted.substr(dot + 1); }
        auto offers = [&](Behaviour& b) -> const HandlerFn* {
            if (!type.empty() && b.typeName() != type) return nullptr;
            const ControllerType* t = m_registry.find(b.typeName());
            if (!t) return nullptr;
            auto it = t->handlers.find(method);
            return it == t->handlers.end() ? nullptr : &it->second;
        };
        for (Node* a = &from; a; a = a->parent())
            for (auto& b : a->behaviours())
                if (const HandlerFn* f = offers(*b)) return Target{b.get(), f};
        std::vector<Target> found;
        auto search = [&](Node& root) {
            root.visit([&](Node& n) {
                for (auto& b : n.behaviours())
                    if (const HandlerFn* f = offers(*b)) found.push_back({b.get(), f});
            });
        };
        search(subtree);
        for (Node* s : scopes) if (s && s != &subtree) search(*s);
        if (found.empty()) { m_errors.push_back(from.name() + ": no handler " + wanted); return std::nullopt; }
        for (auto& f : found)
            if (f.b->typeName() != found[0].b->typeName()) {
                m_errors.push_back(from.name() + ": handler " + wanted + " is ambiguous; write Controller.Method");
                return std::nullopt;
            }
        return found[0];
    };
    auto wrap = [](Target t) {
        NodeRef owner = t.b->node()->ref();
        HandlerFn fn = *t.fn;
        Behaviour* b = t.b;
        return [owner, fn, b](const HandlerArgs& a) { if (owner.get()) fn(*b, a); };
    };
    auto resolved = [](Binding& bd, const Target& t) { bd.resolvedType = t.b->typeName(); };
    subtree.visit([&](Node& n) {
        if (Button* b = n.button(); b && b->binding.bound() && !b->onClick) {
            if (auto t = findHandler(n, b->binding.handler)) {
                resolved(b->binding, *t);
                auto call = wrap(*t);
                HandlerArgs args;
                args.i = b->binding.arg;
                b->onClick = [call, args] { call(args); };
            }
        }
        if (Slider* s = n.slider(); s && s->binding.bound() && !s->onValueChanged) {
            if (auto t = findHandler(n, s->binding.handler)) {
                auto call = wrap(*t);
                s->onValueChanged = [call](float v) { HandlerArgs a; a.f = v; call(a); };
            }
        }
        if (Dropdown* d = n.dropdown(); d && d->binding.bound() && !d->onValueChanged) {
            if (auto t = findHandler(n, d->binding.handler)) {
                auto call = wrap(*t);
                d->onValueChanged = [call](int v) { HandlerArgs a; a.i = v; call(a); };
            }
        }
        for (TimedCall& c : n.timedCalls()) {
            if (!c.binding.bound() || c.call) continue;
            if (auto t = findHandler(n, c.binding.handler)) {
                resolved(c.binding, *t);
                auto call = wrap(*t);
                HandlerArgs args;
                args.i = c.binding.arg;
                c.call = [call, args] { call(args); };
            }
        }
        if (InputField* f = n.inputField(); f && f->binding.bound() && !f->onEndEdit) {
            if (auto t = findHandler(n, f->binding.handler)) {
                auto call = wrap(*t);
                // The layout's "arg" tells fields that share a handler apart (the title of slot 0, 1, 2).
                f->onEndEdit = [call, arg = f->binding.arg](const std::string& s) {
                    HandlerArgs a;
                    a.i = arg;
                    a.s = s;
                    call(a);
                };
            }
        }
    });
    return {};
}

} // namespace pw
