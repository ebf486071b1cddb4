// SPDX-License-Identifier: MIT
// What the browser tests may read of the running game, as a tester reads the screen: the screen's
// name, the focused field, and every shown thing that takes a press (its name, handler and
// argument, and where it is in drawing pixels), or with "tree" the shown nodes of every root (as
// the script driver's dump writes them) to compare two states of the game. The taps themselves
// come from the browser's own touch events; nothing here presses anything or changes the game.

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/engine/engine.h"
#include "platform/json/json.h"

namespace {

pw::Json tree(pw::Node& n) {
    pw::Json j;
    j["name"] = n.name();
    pw::Vec3 p = n.localPosition();
    j["position"] = {p.x, p.y, p.z};
    pw::Vec3 s = n.localScale();
    j["scale"] = {s.x, s.y, s.z};
    if (pw::Picture* pic = n.picture()) j["sprite"] = pic->name();
    if (pw::Label* l = n.label()) j["text"] = l->text;
    if (pw::InputField* f = n.inputField()) j["text"] = f->text;
    j["children"] = pw::Json::array();
    for (std::size_t i = 0; i < n.childCount(); ++i) {
        pw::Node* c = n.child(i);
        if (!c->pendingDestroy() && c->activeSelf()) j["children"].push_back(tree(*c));
    }
    return j;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE char* pomwick_probe(pw::Engine* e, const char* what) {
    pw::Json out;
    out["screen"] = e->screens().activeName();
    out["width"] = e->renderer().width();
    out["height"] = e->renderer().height();
    pw::Node* focus = e->input().focusedField();
    out["focus"] = focus ? focus->name() : "";
    if (std::strcmp(what, "tree") == 0) {
        out["tree"] = pw::Json::array();
        for (pw::Node* r : e->roots())
            if (r) out["tree"].push_back(tree(*r));
    } else {
        out["items"] = pw::Json::array();
        for (const pw::HitItem& h : e->renderer().hitItems()) {
            pw::Node* n = h.node.get();
            if (!n || !n->activeInHierarchy()) continue;
            pw::Rect r = h.screen.intersect(h.clip);
            if (r.empty()) continue;
            pw::Json item;
            item["name"] = n->name();
            item["rect"] = {r.x, r.y, r.w, r.h};
            if (n->button() && n->button()->binding.bound()) {
                const std::string& handler = n->button()->binding.handler;
                item["handler"] = handler.substr(handler.find('.') == std::string::npos ? 0 : handler.find('.') + 1);
                if (n->button()->binding.arg) item["arg"] = *n->button()->binding.arg;
            }
            if (pw::Label* l = n->label()) item["text"] = l->text;
            if (pw::InputField* f = n->inputField()) item["text"] = f->text;
            out["items"].push_back(std::move(item));
        }
    }
    std::string text = out.dump(-1, ' ', false, pw::Json::error_handler_t::replace);
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;   // the page frees it
}
