// SPDX-License-Identifier: MIT
#include "platform/input/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "platform/base/utf8.h"
#include "platform/node/recycling_list.h"

namespace pw {

namespace {
// Carries out what scroll views, sliders, text fields and drop-downs do once input has been routed
// to them. The functions are stateless: each looks up the widget part on the node it is given,
// does nothing to a node without that part, and keeps its results in the part itself. Changes go
// into the part first, then to the child nodes that show it through layoutSlider or refreshField.
// Typed and assigned text share one filter in typeIntoField, and a click on a drop-down row goes
// back through toggleDropdown and selectDropdown. HeldControls alone keeps state of its own:
// references to the controls it has switched off.
struct Extent {
    float range;   // how far content can move along the axis
};
// The travel on each axis is how much larger the content is than the view. Content of 500 in a
// view of 300 can move 200; content that fits gives 0, not a negative range.
Vec2 ranges(Node& n) {
    ScrollView* sv = n.scrollView();
    Node* c = sv ? sv->content.get() : nullptr;
    if (!c) return {};
    return {std::max(0.f, c->size().x - n.size().x), std::max(0.f, c->size().y - n.size().y)};
}
} // namespace

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "aé", three bytes long,
// gives 2. A combining accent counts as a character of its own.
std::size_t utf8Length(const std::string& s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Positions are measured from centre to centre, so content with a range of 200 moves between +100
// and -100. At x = 100 the result is (100 - 100) / 200 = 0, the left end; at x = -100 it is 1. An
// axis without travel gives 0, which also avoids dividing by zero.
Vec2 scrollNormalized(Node& n) {
    ScrollView* sv = n.scrollView();
    Node* c = sv ? sv->content.get() : nullptr;
    if (!c) return {};
    Vec2 r = ranges(n);
    Vec3 p = c->localPosition();
    return {r.x > 0 ? (r.x / 2 - p.x) / r.x : 0, r.y > 0 ? (r.y / 2 - p.y) / r.y : 0};
}

// The inverse of scrollNormalized: with a range of 200, 0.25 puts the content at 100 - 50 = 50. An
// axis the view does not scroll keeps its position.
void setScrollNormalized(Node& n, Vec2 v) {
    ScrollView* sv = n.scrollView();
    Node* c = sv ? sv->content.get() : nullptr;
    if (!c) return;
    Vec2 r = ranges(n);
    Vec3 p = c->localPosition();
    if (sv->horizontal) p.x = r.x / 2 - std::clamp(v.x, 0.f, 1.f) * r.x;
    if (sv->vertical) p.y = r.y / 2 - std::clamp(v.y, 0.f, 1.f) * r.y;
    c->setLocalPosition(p);
    // The list refreshes after the content has moved and before the handler runs, so onScrolled
    // comes last and finds both up to date.
    if (RecyclingList* l = n.recyclingList()) l->refresh();
    if (sv->onScrolled) sv->onScrolled();
}

// Without content there is nothing to move, which counts as having reached the end.
bool scrollBy(Node& n, Vec2 d) {
    ScrollView* sv = n.scrollView();
    Node* c = sv ? sv->content.get() : nullptr;
    if (!c) return true;
    Vec2 r = ranges(n);
    Vec3 p = c->localPosition();
    bool hit = false;
    if (sv->horizontal) {
        float x = std::clamp(p.x + d.x, -r.x / 2, r.x / 2);
        // A hit means that clamping cut the move short. With a range of 200 and the content at 90,
        // a move of 30 stops at 100 and is a hit, while a move of 10 lands on 100 and is not.
        // Movement along an axis that is switched off is ignored and never counts.
        hit = x != p.x + d.x;
        p.x = x;
    }
    if (sv->vertical) {
        float y = std::clamp(p.y + d.y, -r.y / 2, r.y / 2);
        hit = hit || y != p.y + d.y;
        p.y = y;
    }
    c->setLocalPosition(p);
    if (RecyclingList* l = n.recyclingList()) l->refresh();
    if (sv->onScrolled) sv->onScrolled();
    return hit;
}

void layoutSlider(Node& n) {
    Slider* s = n.slider();
    if (!s) return;
    float k = s->normalized();
    if (Node* f = s->fill.get(); f && f->picture() && f->picture()->mode == DrawMode::Filled) {
        // A filled picture is cut at the value, so its round ends keep their shape.
        f->picture()->fillAmount = k;
    } else if (f) {
        // Otherwise the fill is stretched from the slider's left edge.
        Vec2 size = f->size();
        // Positions refer to the centre of a node, so a new width needs a new x to keep the left
        // edge in place. In a slider 200 wide at 0.25 the fill is 50 wide and centred at -100 + 25
        // = -75; the handle below goes to -100 + 50 = -50.
        size.x = n.size().x * k;
        f->setSize(size);
        Vec3 p = f->localPosition();
        p.x = -n.size().x / 2 + size.x / 2;
        f->setLocalPosition(p);
    }
    if (Node* h = s->handle.get()) {
        Vec3 p = h->localPosition();
        p.x = -n.size().x / 2 + n.size().x * k;
        h->setLocalPosition(p);
    }
}

void setSliderValue(Node& n, float value, bool notify) {
    Slider* s = n.slider();
    if (!s) return;
    // std::clamp requires minValue to be no greater than maxValue.
    value = std::clamp(value, s->minValue, s->maxValue);
    // Rounded half away from zero: a slider may run below 0, where adding a half rounds the wrong way.
    if (s->wholeNumbers) value = std::round(value);
    // Compared after clamping and rounding, so a drag from 2.1 to 2.3 on a whole-number slider
    // standing at 2 does not call the handler. The layout is redone even when the value is the
    // same.
    bool changed = value != s->value;
    s->value = value;
    layoutSlider(n);
    if (changed && notify && s->onValueChanged) s->onValueChanged(value);
}

void refreshField(Node& n) {
    InputField* f = n.inputField();
    if (!f) return;
    // The composition and the caret are added only to the label's text. Neither is written to
    // f->text, so handlers and the length limit do not see them.
    std::string shown = f->text + f->composition;
    if (Node* t = f->textNode.get())
        if (Label* l = t->label()) {
            // A selected text shows highlighted, without the caret.
            std::string withCaret = f->focused && !f->allSelected ? shown + "|" : shown;
            if (l->text != withCaret) l->setText(withCaret);
            l->setHighlight(f->allSelected ? f->selectionColor : Color::clear());
        }
    if (Node* p = f->placeholder.get()) p->setActive(shown.empty() && !f->focused);
}

// The text is taken by value, so it survives the clear below even if the caller passes the field's
// own text. onValueChanged is called once, also when the new text equals the old.
void setFieldText(Node& n, std::string text) {
    InputField* f = n.inputField();
    if (!f) return;
    f->text.clear();
    // Needed for an empty text: typeIntoField then takes no character and would leave the
    // selection flag set.
    f->allSelected = false;
    typeIntoField(n, text);
}

void typeIntoField(Node& n, const std::string& utf8) {
    InputField* f = n.inputField();
    if (!f) return;
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
    while (!bytes.empty()) {
        // Only whole, valid characters are taken: an ill-formed byte is dropped, never stored.
        std::uint32_t cp = 0;
        std::size_t len = decodeUtf8Char(bytes, cp);
        if (len == 0) {
            bytes = bytes.subspan(1);
            continue;
        }
        std::string ch(reinterpret_cast<const char*>(bytes.data()), len);
        bytes = bytes.subspan(len);
        // No control characters (line breaks, tabs, escapes, C1 controls) in typed text.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
        if (f->digitsOnly && !(ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9')) continue;
        // Done after the filters, so a tab, or a letter in a digits-only field, leaves the
        // selection alone. Done before the length check, so a full field whose text is selected
        // still takes the new character.
        if (f->allSelected) {   // the first character taken replaces the selected text
            f->text.clear();
            f->allSelected = false;
        }
        // The limit counts characters, not bytes, and 0 or less means no limit. Once the field is
        // full the rest of the input is dropped.
        if (f->maxLength > 0 && utf8Length(f->text) >= std::size_t(f->maxLength)) break;
        f->text += ch;
    }
    // Called once for the whole input, not per character, and even if no character was taken.
    if (f->onValueChanged) f->onValueChanged(f->text);
    refreshField(n);
}

void backspaceField(Node& n) {
    InputField* f = n.inputField();
    if (!f || f->text.empty()) return;
    if (f->allSelected) {   // erases the selection: the whole text
        f->allSelected = false;
        f->text.clear();
        if (f->onValueChanged) f->onValueChanged(f->text);
        refreshField(n);
        return;
    }
    // The last index exists because an empty text returned above. Stepping back over continuation
    // bytes finds the start of the last character: in "aé" the index goes from 2 to 1, and erasing
    // from there leaves "a".
    std::size_t i = f->text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(f->text[i]) & 0xC0) == 0x80) --i;
    f->text.erase(i);
    if (f->onValueChanged) f->onValueChanged(f->text);
    refreshField(n);
}

void composeInField(Node& n, std::string composition) {
    InputField* f = n.inputField();
    if (!f) return;
    // An empty composition must not erase the selection, since it only ends or clears the
    // composing. The handler hears of the erased text here, but not of the composition itself.
    if (f->allSelected && !composition.empty()) {   // composing replaces the selection, as typing does
        f->allSelected = false;
        f->text.clear();
        if (f->onValueChanged) f->onValueChanged(f->text);
    }
    f->composition = std::move(composition);
    refreshField(n);
}

void endFieldSelection(Node& n) {
    InputField* f = n.inputField();
    if (!f || !f->allSelected) return;
    f->allSelected = false;
    refreshField(n);
}

void selectDropdown(Node& n, int index, bool notify) {
    Dropdown* d = n.dropdown();
    // With no options the upper bound of the clamp below would be -1, less than its lower bound,
    // which std::clamp does not allow.
    if (!d || d->options.empty()) return;
    index = std::clamp(index, 0, int(d->options.size()) - 1);
    bool changed = index != d->value;
    d->value = index;
    if (Node* c = d->caption.get())
        if (Label* l = c->label()) l->setText(d->options[index]);
    if (changed && notify && d->onValueChanged) d->onValueChanged(index);
}

void toggleDropdown(Node& n) {
    Dropdown* d = n.dropdown();
    if (!d) return;
    // Whether the list is open is decided by the list node still being there, not by the
    // `expanded` flag.
    if (Node* open = d->list.get()) {
        open->destroy();
        d->list = {};
        d->expanded = false;
        return;
    }
    // The list drops below the box, one row per entry, on top of everything in the window.
    // Rows use the dropdown's own row pictures when it has them (inset in the list), and align
    // their text as the caption does.
    Vec2 box = n.size();
    auto list = std::make_unique<Node>("DropdownList");
    float rowH = d->rowHeight > 0 ? d->rowHeight : box.y;
    bool ownRows = bool(d->itemSprite);
    float inset = ownRows ? 8.f : 0.f;
    int count = int(d->options.size());
    float listH = rowH * count + 2 * inset;
    list->setSize({box.x, listH});
    // Puts the list's top edge on the box's bottom edge. For a box 50 high and three rows of 40
    // without inset, the centre is at -25 - 60 = -85 and the top at -25.
    list->setLocalPosition({0, -box.y / 2 - listH / 2, 0});
    Node* listNode = n.addChild(std::move(list));
    if (d->listSprite || n.picture()) {
        Picture& p = listNode->addPicture();
        p.setSprite(d->listSprite ? d->listSprite : n.picture()->sprite);
        if (!d->listSprite) p.tint = n.picture()->tint;
        p.order = 1000;
    }
    const Label* caption = d->caption.get() ? d->caption.get()->label() : nullptr;
    // Rows hold a reference instead of a pointer to the drop-down, so a click does nothing if it
    // no longer resolves.
    NodeRef owner = n.ref();
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<Node>("Item" + std::to_string(i));
        row->setSize({box.x - 2 * inset - (ownRows ? 8.f : 0.f), rowH});
        // Rows run downwards from the top: three rows of 40 have their centres at 40, 0 and -40.
        // The inset needs no term here, as it is equal above and below.
        row->setLocalPosition({0, rowH * count / 2 - rowH * (i + 0.5f), 0});
        Picture& p = row->addPicture();
        bool chosen = i == d->value;
        if (ownRows) {
            p.setSprite(chosen && d->itemSelectedSprite ? d->itemSelectedSprite : d->itemSprite);
        } else {
            if (n.picture()) p.setSprite(n.picture()->sprite);
            p.tint = chosen ? Color{1.f, 0.85f, 0.93f, 1} : Color::white();
        }
        // Orders rise from list to row to text (1000, 1001, 1002), so a row covers the list's
        // background and its text stays on top.
        p.order = 1001;
        // The text sits on a child inset from the row's rounded ends, as the caption is in the box.
        Vec2 rowSize = row->size();
        auto text = std::make_unique<Node>("Text");
        text->setSize({rowSize.x - (ownRows ? 32.f : 0.f), rowH});
        Label& l = text->addLabel();
        l.setText(d->options[i]);
        if (caption) {
            l.fontSize = caption->fontSize;
            l.color = caption->color;
            if (ownRows) { l.align = caption->align; l.bold = caption->bold && chosen; }
        }
        l.order = 1002;
        row->addChild(std::move(text));
        Button& b = row->addButton();
        b.binding.handler = "Dropdown.Select";
        b.binding.arg = i;
        b.onClick = [owner, i] {
            if (Node* o = owner.get()) {
                toggleDropdown(*o);
                selectDropdown(*o, i, true);
            }
        };
        listNode->addChild(std::move(row));
    }
    d->list = listNode->ref();
    d->expanded = true;
}

void HeldControls::hold(Node& root) {
    // Gives back what an earlier hold took, so the lists below describe only this root.
    release();
    m_holding = true;
    root.visit([this](Node& n) {
        // Only a control that is on is recorded, which is how one that was already off stays off
        // after release().
        if (Button* b = n.button(); b && b->interactable) {
            b->interactable = false;
            b->pressed = false;
            m_buttons.push_back(n.ref());
        }
        if (Slider* s = n.slider(); s && s->interactable) {
            s->interactable = false;
            m_sliders.push_back(n.ref());
        }
        if (InputField* f = n.inputField(); f && f->interactable) {
            f->interactable = false;
            m_fields.push_back(n.ref());
        }
        // An open list goes with the press that would have chosen from it.
        if (Dropdown* d = n.dropdown(); d && d->interactable) {
            if (d->list.get()) toggleDropdown(n);
            d->interactable = false;
            m_dropdowns.push_back(n.ref());
        }
    });
}

void HeldControls::release() {
    // Each reference is resolved again and its part checked, because a node may have gone while it
    // was held. With nothing held the loops are empty, so an extra call does no harm.
    for (NodeRef& r : m_buttons)
        if (Node* n = r.get(); n && n->button()) n->button()->interactable = true;
    for (NodeRef& r : m_sliders)
        if (Node* n = r.get(); n && n->slider()) n->slider()->interactable = true;
    for (NodeRef& r : m_fields)
        if (Node* n = r.get(); n && n->inputField()) n->inputField()->interactable = true;
    for (NodeRef& r : m_dropdowns)
        if (Node* n = r.get(); n && n->dropdown()) n->dropdown()->interactable = true;
    m_buttons.clear();
    m_sliders.clear();
    m_fields.clear();
    m_dropdowns.clear();
    m_holding = false;
}

} // namespace pw
