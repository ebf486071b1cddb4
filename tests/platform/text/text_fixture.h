// SPDX-License-Identifier: MIT
#pragma once
// One renderer per test process (the font index is cached across runs in the temp folder),
// the twelve sample sentences, and helpers to look at pictures.

#include "platform/text/text_renderer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace pw::test {

inline TextRenderer& sharedRenderer() {
    static std::unique_ptr<TextRenderer> renderer = [] {
        auto r = TextRenderer::create({.cacheDir = std::filesystem::path(testing::TempDir()) / "pomwick-text-tests"});
        if (!r) ADD_FAILURE() << r.error();
        return r ? std::move(*r) : nullptr;
    }();
    return *renderer;
}

/// One long sentence per language index, about what the game is about.
inline const char* const kSampleSentences[kLanguageCount] = {
    "Dress up your friend, pick a pretty background and tell a story with speech bubbles!",
    "お友だちに好きな服を着せて、きれいな背景を選び、吹き出しでお話を作りましょう！",
    "친구에게 예쁜 옷을 입히고 멋진 배경을 골라 말풍선으로 이야기를 만들어 보세요!",
    "给你的朋友换上漂亮的衣服，选一个好看的背景，再用对话框讲一个故事吧！",
    "幫你的朋友換上漂亮的衣服，選一個好看的背景，再用對話框講一個故事吧！",
    "Habille ton amie, choisis un joli décor et raconte une histoire avec des bulles : à toi de jouer !",
    "Zieh deiner Freundin hübsche Kleider an, wähle einen schönen Hintergrund und erzähle eine Geschichte "
    "mit Sprechblasen – größer, bunter, fröhlicher!",
    "¡Viste a tu amiga, elige un fondo bonito y cuenta una historia con bocadillos! ¿Qué pasará mañana?",
    "Vista a sua amiga, escolha um cenário bonito e conte uma história com balões de fala — ação e diversão!",
    "Наряди свою подругу, выбери красивый фон и расскажи историю с помощью облачков с текстом — это весело!",
    "แต่งตัวให้เพื่อนของคุณ เลือกฉากหลังที่สวยงาม แล้วเล่าเรื่องราวด้วยลูกโป่งคำพูดกันเถอะ",
    "Hãy mặc quần áo đẹp cho bạn của em, chọn một khung cảnh thật xinh và kể chuyện bằng bong bóng lời thoại "
    "nhé! NGƯỜI BẠN ĐẸP NHẤT.",
};

/// Bounding box of the pixels with any alpha; width 0 when there are none.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};

inline PixelBox opaqueBox(const Image& img) {
    int x0 = img.width, y0 = img.height, x1 = -1, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.pixel(x, y)[3] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

/// Writes a picture as PNG for looking at it, over `background` (0xRRGGBB) unless transparent.
inline bool writePng(const Image& img, const std::string& path, std::optional<std::uint32_t> background = {}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.pixel(x, y);
            std::uint32_t a = p[3], r = p[0], g = p[1], b = p[2];
            if (background) {   // straight-alpha "over" an opaque background
                auto over = [a](std::uint32_t c, std::uint32_t bg) { return (c * a + bg * (255 - a) + 127) / 255; };
                r = over(r, (*background >> 16) & 0xff);
                g = over(g, (*background >> 8) & 0xff);
                b = over(b, *background & 0xff);
                a = 255;
            } else {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            std::uint32_t argb = a << 24 | r << 16 | g << 8 | b;
            std::memcpy(data + std::size_t(y) * stride + x * 4, &argb, 4);
        }
    cairo_surface_mark_dirty(s);
    bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

} // namespace pw::test
