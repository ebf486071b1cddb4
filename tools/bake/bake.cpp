// SPDX-License-Identifier: MIT
#include "tools/bake/bake.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <set>
#include <thread>

#include "platform/image/file_bytes.h"
#include "platform/image/image_ops.h"
#include "platform/image/png_codec.h"
#include "platform/image/svg_raster.h"
#include "tools/bake/atlas_packer.h"
#include "tools/bake/manifest.h"
#include "tools/bake/parallel.h"
#include "tools/bake/plan.h"

namespace pw::bake {
namespace {

std::span<const std::uint8_t> asBytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Library and filesystem exceptions must not escape a worker thread: they become the job's error.
template <typename Fn>
Status guarded(const fs::path& file, Fn&& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        return fail(file.string(), ": ", e.what());
    }
}

// A job's outputs as they are on disk: the planned ones, or for a paged atlas its index and the
// pages that index names (their number follows the layouts).
std::vector<std::string> madeOutputs(const Job& job, const fs::path& res) {
    if (!job.paged()) return job.outputs();
    std::vector<std::string> out{job.atlasIndexOutput};
    auto bytes = readFileBytes(res / job.atlasIndexOutput);
    if (!bytes) return out;
    auto index = parseAtlasIndex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!index) return out;
    const std::string dir = fs::path(job.output).parent_path().generic_string();
    for (const std::string& page : index->pages) out.push_back(dir.empty() ? page : dir + "/" + page);
    return out;
}

bool upToDate(const Job& job, const fs::path& res, const Manifest& old) {
    std::error_code ec;
    fs::file_time_type oldestOutput = fs::file_time_type::max();
    for (const std::string& out : madeOutputs(job, res)) {
        auto it = old.find(out);
        if (it == old.end() || it->second != job.recipe) return false;
        auto t = fs::last_write_time(res / out, ec);
        if (ec) return false;
        oldestOutput = std::min(oldestOutput, t);
    }
    for (const fs::path& in : job.inputs) {
        auto t = fs::last_write_time(in, ec);
        if (ec || t >= oldestOutput) return false;
    }
    return true;
}

Status copyFile(const Job& job, const fs::path& res) {
    fs::path target = res / job.output, part = target;
    part += ".part";
    std::error_code ec;
    fs::copy_file(job.source, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, target, ec);
    if (ec) {
        fs::remove(part, ec);
        return fail(job.source.string(), ": cannot copy to ", target.string());
    }
    return {};
}

Result<Image> loadPicture(const fs::path& file, double density) {
    return file.extension() == ".svg" ? rasteriseSvgFile(file, density) : loadPngFile(file);
}

void addSprite(const AtlasMember& member, const Image& picture, const PackedRect& at, int page, Image& pageImage,
               AtlasIndex& index) {
    blit(picture, pageImage, at.x, at.y);
    index.sprites.push_back({member.sprite, at.x, at.y, picture.width, picture.height, page});
}

Status writeAtlasIndex(const Job& job, AtlasIndex& index, const fs::path& res) {
    std::sort(index.sprites.begin(), index.sprites.end(),
              [](const AtlasSprite& a, const AtlasSprite& b) { return a.name < b.name; });
    return writeFileBytes(res / job.atlasIndexOutput, asBytes(atlasIndexToJson(index)));
}

Status buildAtlas(const Job& job, std::vector<Image>& pictures, const fs::path& res) {
    std::vector<PackItem> items;
    for (std::size_t i = 0; i < job.members.size(); ++i)
        items.push_back({job.members[i].sprite, pictures[i].width, pictures[i].height});
    auto packed = packRects(items, kAtlasPadding, kAtlasMaxSide);
    if (!packed) return fail(job.source.string(), ": ", packed.error());

    Image atlas(packed->width, packed->height);
    AtlasIndex index;
    index.pages = {fs::path(job.output).filename().string()};
    index.pixelsPerUnit = job.pixelsPerUnit;
    for (std::size_t i = 0; i < items.size(); ++i) addSprite(job.members[i], pictures[i], packed->places[i], 0, atlas, index);
    pictures.clear();   // the sources are no longer needed; big atlases hold many of them
    if (Status s = savePngFile(atlas, res / job.output, PngCompression::Fast); !s) return s;
    return writeAtlasIndex(job, index, res);
}

// The job's members (indexes) by the set of screens using them, each set to pages of its own: first
// the shared sprites (of kSharedScreens screens or more), then one set after another in order
// (the sprites that no screen names are one of them).
std::vector<std::vector<std::size_t>> groupByScreens(const Job& job, const SpriteScreens& uses) {
    std::map<std::set<std::string>, std::vector<std::size_t>> groups;
    std::vector<std::size_t> shared;
    for (std::size_t i = 0; i < job.members.size(); ++i) {
        auto it = uses.find(job.members[i].sprite);
        std::set<std::string> screens = it != uses.end() ? it->second : std::set<std::string>{};
        if (screens.size() >= kSharedScreens) shared.push_back(i);
        else groups[std::move(screens)].push_back(i);
    }
    std::vector<std::vector<std::size_t>> out;
    if (!shared.empty()) out.push_back(std::move(shared));
    for (auto& [screens, members] : groups) out.push_back(std::move(members));
    return out;
}

// Pages of at most kAtlasPageSide, one set of screens per page: "UI-0.png", "UI-1.png", ...; the
// index lists, for each screen, the pages holding a sprite that screen uses.
Status buildPagedAtlas(const Job& job, std::vector<Image>& pictures, const fs::path& res, const SpriteScreens& uses,
                       std::vector<std::string>& written) {
    const std::string stem = fs::path(job.output).stem().string();
    const fs::path dir = (res / job.output).parent_path();
    AtlasIndex index;
    index.pixelsPerUnit = job.pixelsPerUnit;
    std::map<std::string, std::set<int>> screenPages;
    for (const std::vector<std::size_t>& group : groupByScreens(job, uses)) {
        std::vector<PackItem> items;
        for (std::size_t m : group) items.push_back({job.members[m].sprite, pictures[m].width, pictures[m].height});
        auto pages = packPages(items, kAtlasPadding, kAtlasPageSide);
        if (!pages) return fail(job.source.string(), ": ", pages.error());
        for (const PackedPage& page : *pages) {
            const int number = int(index.pages.size());
            Image image(page.layout.width, page.layout.height);
            for (std::size_t k = 0; k < page.items.size(); ++k) {
                const std::size_t m = group[page.items[k]];
                addSprite(job.members[m], pictures[m], page.layout.places[k], number, image, index);
                if (auto it = uses.find(job.members[m].sprite); it != uses.end())
                    for (const std::string& screen : it->second) screenPages[screen].insert(number);
            }
            index.pages.push_back(stem + "-" + std::to_string(number) + ".png");
            if (Status s = savePngFile(image, dir / index.pages.back(), PngCompression::Fast); !s) return s;
            written.push_back(index.pages.back());
        }
    }
    pictures.clear();
    for (auto& [screen, pages] : screenPages) index.screens.emplace_back(screen, std::vector<int>(pages.begin(), pages.end()));
    return writeAtlasIndex(job, index, res);
}

// One piece of parallel work: a whole copy or SVG job, or one picture of an atlas.
struct Unit {
    std::size_t job;
    std::size_t member;   // atlas member index; unused otherwise
};

Status writeIfChanged(const fs::path& file, const std::string& text) {
    auto existing = readFileBytes(file);
    if (existing && std::equal(existing->begin(), existing->end(), text.begin(), text.end())) return {};
    return writeFileBytes(file, asBytes(text));
}

// Runs the jobs marked in `run`; returns each job's outcome, by job index.
std::vector<Status> execute(const std::vector<Job>& jobs, const std::vector<bool>& run, double density,
                            const fs::path& res, int threads, const std::vector<SpriteScreens>& uses) {
    // An atlas is packed by whichever worker finishes its last picture, so atlas pictures go first,
    // biggest atlas first, and the single-file jobs fill in around the packing and encoding.
    std::vector<std::size_t> order;
    for (std::size_t j = 0; j < jobs.size(); ++j)
        if (run[j]) order.push_back(j);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return jobs[a].members.size() > jobs[b].members.size();
    });
    std::vector<Unit> units;
    std::vector<std::size_t> firstUnit(jobs.size());
    for (std::size_t j : order) {
        firstUnit[j] = units.size();
        if (jobs[j].kind == JobKind::Atlas)
            for (std::size_t m = 0; m < jobs[j].members.size(); ++m) units.push_back({j, m});
        else
            units.push_back({j, 0});
    }

    std::vector<Status> status(jobs.size());
    std::vector<Status> unitStatus(units.size());
    std::vector<std::vector<Image>> pictures(jobs.size());
    std::vector<std::atomic<std::size_t>> picturesLeft(jobs.size());
    for (std::size_t j : order) {
        pictures[j].resize(jobs[j].members.size());
        picturesLeft[j].store(jobs[j].members.size());
    }

    parallelFor(units.size(), threads, [&](std::size_t u) {
        const std::size_t j = units[u].job;
        const Job& job = jobs[j];
        switch (job.kind) {
        case JobKind::Copy:
            status[j] = guarded(job.source, [&] { return copyFile(job, res); });
            return;
        case JobKind::Svg:
            status[j] = guarded(job.source, [&]() -> Status {
                auto image = rasteriseSvgFile(job.source, density);
                if (!image) return fail(image.error());
                return savePngFile(*image, res / job.output, PngCompression::Fast);
            });
            return;
        case JobKind::Atlas:
            break;
        }
        const AtlasMember& member = job.members[units[u].member];
        unitStatus[u] = guarded(member.file, [&]() -> Status {
            auto image = loadPicture(member.file, density);
            if (!image) return fail(image.error());
            pictures[j][units[u].member] = std::move(*image);
            return {};
        });
        // The last picture in sees every other picture's result (acquire-release on the counter).
        if (picturesLeft[j].fetch_sub(1) != 1) return;
        for (std::size_t m = 0; m < job.members.size(); ++m)
            if (!unitStatus[firstUnit[j] + m]) {
                status[j] = unitStatus[firstUnit[j] + m];   // the first failure, in file order
                return;
            }
        if (!job.paged()) {
            status[j] = guarded(job.source, [&] { return buildAtlas(job, pictures[j], res); });
            return;
        }
        std::vector<std::string> written;
        status[j] = guarded(job.source, [&] { return buildPagedAtlas(job, pictures[j], res, uses[j], written); });
        std::error_code ec;
        if (!status[j])
            for (const std::string& page : written) fs::remove((res / job.output).parent_path() / page, ec);
    });
    return status;
}

} // namespace

BakeReport runBake(const BakeOptions& options) {
    BakeReport report;
    auto plan = makePlan(options.sources, options.density, options.layouts);
    if (!plan) {
        report.errors.push_back(plan.error());
        return report;
    }
    const fs::path& res = options.out;
    std::error_code ec;
    fs::create_directories(res, ec);
    if (ec) {
        report.errors.push_back(res.string() + ": " + ec.message());
        return report;
    }
    const Manifest old = readManifest(res);
    const std::vector<Job>& jobs = plan->jobs;
    const int threads = options.threads > 0 ? options.threads : int(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<bool> run(jobs.size(), false);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (upToDate(jobs[j], res, old)) {
            ++report.upToDate;
            continue;
        }
        run[j] = true;
        for (const std::string& out : jobs[j].outputs()) fs::create_directories((res / out).parent_path(), ec);
    }
    // Which screens use which sprites, for the atlases split into pages.
    std::vector<SpriteScreens> uses(jobs.size());
    std::vector<Status> usesStatus(jobs.size());
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        if (!run[j] || !jobs[j].paged()) continue;
        std::set<std::string> known;
        for (const AtlasMember& m : jobs[j].members) known.insert(m.sprite);
        auto found = plan->layouts->spritesOf(jobs[j].atlasPath, jobs[j].usesTable, known);
        if (found) uses[j] = std::move(*found);
        else usesStatus[j] = fail(found.error());
        run[j] = bool(found);
    }
    std::vector<Status> status = execute(jobs, run, options.density, res, threads, uses);
    for (std::size_t j = 0; j < jobs.size(); ++j)
        if (!usesStatus[j]) status[j] = usesStatus[j];

    Manifest manifest;
    std::set<std::string> planned;   // every output this bake made or kept
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const Job& job = jobs[j];
        std::vector<std::string> outputs = madeOutputs(job, res);
        if (!status[j]) {
            report.errors.push_back(status[j].error());
            for (const std::string& out : outputs) fs::remove(res / out, ec);   // retried next run
            continue;
        }
        for (const std::string& out : outputs) {
            manifest[out] = job.recipe;
            planned.insert(out);
        }
        if (!run[j]) continue;
        if (job.kind == JobKind::Svg) ++report.rasterised;
        if (job.kind == JobKind::Atlas) ++report.atlases;
        if (job.kind == JobKind::Copy) ++report.copied;
    }
    // Outputs the last bake made that this one did not: their source is gone, or the page is no
    // longer made. A failed job's outputs are already removed.
    for (const auto& entry : old)
        if (!planned.contains(entry.first) && fs::remove(res / entry.first, ec)) ++report.removed;
    if (Status s = writeIfChanged(res / kPicturesFile, pictureDensityToJson(plan->density)); !s)
        report.errors.push_back(s.error());
    if (Status s = writeManifest(res, manifest); !s) report.errors.push_back(s.error());
    return report;
}

} // namespace pw::bake
