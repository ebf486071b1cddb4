// SPDX-License-Identifier: MIT
// Saved-record costs: one avatar through its slot text each way, and the scene editor's start,
// which decodes every avatar slot of a full store.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "avatar/a_save_data.h"
#include "storage/s_save_data.h"

namespace {

// A record that depends on nothing but the variant, so runs are comparable and different slots get
// different contents. Some parts stay "none", which gives the text a mix of worn and empty parts.
ASaveData Dressed(int variant) {
    ASaveData d;
    // A letter and a number from 100 to 999, so codes keep three digits: code('G', 1) gives "G102"
    // for variant 1, and wraps to "G100" for variant 899.
    auto code = [&](char letter, int n) { return std::string(1, letter) + std::to_string(100 + (n + variant) % 900); };
    d.sHairBack = code('G', 1), d.sHairAdd = "none", d.sTail = "none", d.sWing = code('T', 4), d.sFace = code('D', 5);
    d.sEye = code('B', 6), d.sEyebrow = code('A', 7), d.sMouth = code('C', 8), d.sFaceAdorment = "none";
    d.sSocks = code('M', 10), d.sShoes = code('N', 11), d.sPants = code(variant % 2 ? 'J' : 'K', 12);
    d.sShirt = code('I', 13), d.sNecklace = "none", d.sPose = "none", d.sEarring = code('P', 16), d.sBag = "none";
    d.sHairFront = code('F', 18), d.sGlass = "none", d.sHat = code('Q', 20);
    // The moduli 7, 11 and 5 share no factor, so the same three colours come together again only
    // after 385 variants.
    d.iColorSkinIndex = variant % 7, d.iColorHairIndex = variant % 11, d.iColorEyeIndex = variant % 5;
    d.bMHairBack = variant % 2, d.bMShoes = variant % 3 == 0, d.bMHat = true;
    d.iLayerWing = 1, d.iLayerShirt = variant % 2;
    return d;
}

void BM_ASaveDataToBase64(benchmark::State& state) {
    ASaveData d = Dressed(1);
    for (auto _ : state) benchmark::DoNotOptimize(ASaveDataToBase64(d));
}
BENCHMARK(BM_ASaveDataToBase64);

void BM_ASaveDataFromBase64(benchmark::State& state) {
    std::string text = ASaveDataToBase64(Dressed(1));
    for (auto _ : state) {
        auto d = ASaveDataFromBase64(text);
        if (!d) state.SkipWithError(d.error().c_str());
        benchmark::DoNotOptimize(d);
    }
    // Throughput is counted in bytes of base64 text read, not in bytes of the decoded record.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ASaveDataFromBase64);

// Every one of the 2997 slots used, each decoded once.
void BM_DecodeFullAvatarStore(benchmark::State& state) {
    std::vector<std::string> slots;
    // Encoded before the timed loop, so the figure is for decoding alone.
    for (int n = 0; n < 2997; ++n) slots.push_back(ASaveDataToBase64(Dressed(n)));
    for (auto _ : state) {
        size_t decoded = 0;
        // ok() adds 1 for a decoded slot and 0 for a failed one, so a single bad slot makes the
        // total differ from the slot count.
        for (const auto& s : slots) decoded += ASaveDataFromBase64(s).ok();
        if (decoded != slots.size()) state.SkipWithError("a slot did not decode");
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_DecodeFullAvatarStore)->Unit(benchmark::kMillisecond);

void BM_SSaveDataRoundTrip(benchmark::State& state) {
    SSaveData s;
    // The Init calls come before the writes by index below, which reach avatar 4 and item 149.
    s.InitAvatars(5);
    s.InitItems(150);
    s.iCountAvatar = 5;
    for (int i = 0; i < 5; ++i) {
        ASaveData a = Dressed(i);
        // Both tables hold member pointers and are walked with the same k, so they must list the
        // parts in the same order; otherwise a part would land in another part's array.
        for (size_t k = 0; k < kASaveDataParts.size(); ++k) (s.*kSSaveDataAvatarParts[k])[i] = a.*kASaveDataParts[k];
    }
    s.iCountEtc = 150;
    // Codes run from B100 to B139 and then repeat, so the 150 items share 40 codes.
    for (int i = 0; i < 150; ++i) s.sEtc[i] = "B" + std::to_string(100 + i % 40), s.iEtcX[i] = i * 3;
    for (auto _ : state) {
        auto back = SSaveDataFromBase64(SSaveDataToBase64(s));
        if (!back) state.SkipWithError(back.error().c_str());
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SSaveDataRoundTrip);

} // namespace
