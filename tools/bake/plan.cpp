// SPDX-License-Identifier: MIT
#include "tools/bake/plan.h"

#include <algorithm>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/image/file_bytes.h"

namespace pw::bake {
namespace {

// Bumped when the bake changes how it makes outputs, so old trees are rebuilt.
constexpr const char* kRecipeVersion = "bake1";

// A folder's factor with the settings file it came from: finish() lists that file among an atlas's
// inputs, so an edited factor makes the atlas stale.
struct UnitsScale {
    double factor = 1;   // layout units -> pixels at density 1
    fs::path file;
};

// An empty object is an error rather than a factor of 1, so a settings file has to set something.
Result<double> readUnitsScale(const fs::path& file) {
    auto bytes = readFileBytes(file);
    if (!bytes) return fail(bytes.error());
    auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail(file.string(), ": not a JSON object");
    std::optional<double> factor;
    for (const auto& [key, value] : json.items()) {
        if (key != "unitsScale")
            return fail(file.string(), ": unknown key \"", key,
                        "\" (the only key is \"unitsScale\": picture pixels per layout unit at density 1)");
        // The type is tested first because get<double>() throws on a value that is not a number.
        if (!value.is_number() || value.get<double>() <= 0)
            return fail(file.string(), ": \"unitsScale\" must be a positive number");
        factor = value.get<double>();
    }
    if (!factor) return fail(file.string(), ": \"unitsScale\" is missing");
    return *factor;
}

// Directory iteration has no defined order, hence the sort. On failure ec is set and the list may
// be partial, so callers test ec before using it.
std::vector<fs::directory_entry> sortedEntries(const fs::path& dir, std::error_code& ec) {
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (!it->path().filename().string().starts_with(".")) entries.push_back(*it);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    return entries;
}

bool endsWith(const std::string& s, std::string_view tail) { return s.size() >= tail.size() && s.ends_with(tail); }

// std::to_string writes six decimals: 1.5 gives "1.500000" and becomes "1.5", while 10 gives
// "10.000000", then "10.", then "10". The point keeps the zeros of the whole part from being
// stripped.
std::string formatNumber(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Gathers jobs tree by tree and turns the surviving ones into a Plan. Trees must be scanned in
// rising order, because addJob() lets the newcomer win. finish() runs once, at the end: scales and
// uses tables are complete only when all trees are scanned, and it moves the jobs out.
class Planner {
public:
    explicit Planner(double density) : m_density(density) {}

    Status scanTree(int tree, const fs::path& root) { return scanDir(tree, root, ""); }
    Result<Plan> finish(const fs::path& layouts);

private:
    Status scanDir(int tree, const fs::path& dir, const std::string& prefix);
    Status scanAtlas(int tree, const fs::path& dir, const std::string& prefix, const std::string& name);
    Status addSettings(int tree, const fs::path& file, const std::string& prefix);
    Status addJob(Job job);
    double factorFor(const std::string& path) const;

    double m_density;
    std::vector<Job> m_jobs;
    // Parallel to m_jobs. A beaten job stays in its slot marked false, so the indexes held in
    // m_byOutput remain valid.
    std::vector<bool> m_alive;
    // Output path -> index in m_jobs. An atlas has two entries with the same index, one for the
    // picture and one for its index file.
    std::map<std::string, std::size_t> m_byOutput;
    std::map<std::string, std::pair<int, UnitsScale>> m_scales;   // folder prefix -> (tree, scale)
    std::map<std::string, fs::path> m_usesTables;   // atlas resource path -> its table (the latest tree's)
};

// prefix is the resource path of dir: empty at the root, otherwise ending in '/'. Settings files
// and uses tables are picked out before the copy case, so they steer the bake without becoming
// outputs themselves.
Status Planner::scanDir(int tree, const fs::path& dir, const std::string& prefix) {
    std::error_code ec;
    auto entries = sortedEntries(dir, ec);
    if (ec) return fail(dir.string(), ": ", ec.message());
    for (const auto& entry : entries) {
        std::string name = entry.path().filename().string();
        if (entry.is_directory(ec)) {
            Status s = endsWith(name, ".atlas") && name.size() > 6
                           ? scanAtlas(tree, entry.path(), prefix, name.substr(0, name.size() - 6))
                           : scanDir(tree, entry.path(), prefix + name + "/");
            if (!s) return s;
            continue;
        }
        if (name == kFolderSettingsFile) {
            if (Status s = addSettings(tree, entry.path(), prefix); !s) return s;
            continue;
        }
        // "Atlas/UI.uses.json" is stored under "Atlas/UI", the same text scanAtlas() puts into
        // atlasPath, which is how finish() matches the two.
        if (endsWith(name, kUsesTableSuffix) && name.size() > std::string_view(kUsesTableSuffix).size()) {
            m_usesTables[prefix + name.substr(0, name.size() - std::string_view(kUsesTableSuffix).size())] =
                fs::absolute(entry.path());
            continue;
        }
        if (prefix.empty() && name == kPicturesFile)
            return fail(entry.path().string(), ": ", kPicturesFile, " is written by the bake; use ",
                        kFolderSettingsFile, " files instead");
        Job job;
        job.tree = tree;
        job.source = fs::absolute(entry.path());
        job.inputs = {job.source};
        if (endsWith(name, ".svg")) {
            job.kind = JobKind::Svg;
            // "Images/Bg.svg" makes "Images/Bg.png". If the same tree also holds a Bg.png there,
            // both jobs claim that path and addJob() reports the clash.
            job.output = prefix + name.substr(0, name.size() - 4) + ".png";
            job.recipe = std::string(kRecipeVersion) + " svg " + job.source.string() + " @" + formatNumber(m_density);
        } else {
            job.kind = JobKind::Copy;
            job.output = prefix + name;
            // No density here, unlike the svg recipe: a changed density redraws the svg pictures
            // and leaves plain copies alone.
            job.recipe = std::string(kRecipeVersion) + " copy " + job.source.string();
        }
        if (Status s = addJob(std::move(job)); !s) return s;
    }
    return {};
}

// Turns one folder into a single job: "Items.atlas" under "Images/" makes "Images/Items.png" and
// "Images/Items.atlas.json". Each picture becomes a member and also an input, so editing one makes
// the whole atlas stale.
Status Planner::scanAtlas(int tree, const fs::path& dir, const std::string& prefix, const std::string& name) {
    Job job;
    job.kind = JobKind::Atlas;
    job.tree = tree;
    job.source = fs::absolute(dir);
    job.output = prefix + name + ".png";
    job.atlasIndexOutput = prefix + name + ".atlas.json";
    job.atlasPrefix = prefix + name + ".atlas/";
    job.atlasPath = prefix + name;
    job.inputs = {job.source};   // the folder's time changes when pictures come or go
    std::error_code ec;
    auto entries = sortedEntries(dir, ec);
    if (ec) return fail(dir.string(), ": ", ec.message());
    for (const auto& entry : entries) {
        std::string file = entry.path().filename().string();
        if (entry.is_directory(ec)) return fail(entry.path().string(), ": an atlas folder holds pictures only");
        // Filed under the atlas's own prefix, so the factor reaches this atlas and not its
        // neighbours.
        if (file == kFolderSettingsFile) {
            if (Status s = addSettings(tree, entry.path(), job.atlasPrefix); !s) return s;
            continue;
        }
        bool svg = endsWith(file, ".svg"), png = endsWith(file, ".png");
        if (!svg && !png) return fail(entry.path().string(), ": an atlas folder holds .svg and .png pictures only");
        // Both extensions are four characters long. "A.svg" and "A.png" would therefore both be
        // sprite "A", which the next check refuses.
        std::string sprite = file.substr(0, file.size() - 4);
        if (std::any_of(job.members.begin(), job.members.end(), [&](const auto& m) { return m.sprite == sprite; }))
            return fail(entry.path().string(), ": sprite \"", sprite, "\" exists twice in ", dir.string());
        job.members.push_back({sprite, fs::absolute(entry.path())});
        job.inputs.push_back(job.members.back().file);
    }
    // A folder with nothing but its settings file ends here too.
    if (job.members.empty()) return fail(dir.string(), ": the atlas holds no pictures");
    return addJob(std::move(job));
}

// One entry per folder: a later tree's settings replace both the factor and the file recorded by
// an earlier tree.
Status Planner::addSettings(int tree, const fs::path& file, const std::string& prefix) {
    auto factor = readUnitsScale(file);
    if (!factor) return fail(factor.error());
    m_scales[prefix] = {tree, UnitsScale{*factor, fs::absolute(file)}};
    return {};
}

// Claims every output of the job. If tree 0 has the atlas "Images/Items" and tree 1 a plain
// "Images/Items.png", the atlas job is marked dead and both its paths are released, so
// "Images/Items.atlas.json" is no longer planned.
Status Planner::addJob(Job job) {
    for (const std::string& out : job.outputs()) {
        auto it = m_byOutput.find(out);
        if (it == m_byOutput.end() || !m_alive[it->second]) continue;
        Job& earlier = m_jobs[it->second];
        if (earlier.tree == job.tree)
            return fail(job.source.string(), " and ", earlier.source.string(), " both make ", out);
        // A later tree wins the whole of the earlier job, so an atlas never loses only its index.
        m_alive[it->second] = false;
        // This erases the entry `it` refers to, so `it` must not be used after this point.
        for (const std::string& o : earlier.outputs()) m_byOutput.erase(o);
    }
    // m_jobs.size() is the index the job is about to get, so the paths are recorded before the
    // push, while job still holds its strings.
    for (const std::string& out : job.outputs()) m_byOutput[out] = m_jobs.size();
    m_jobs.push_back(std::move(job));
    m_alive.push_back(true);
    return {};
}

// The longest matching folder prefix wins, and without a match the factor is 1. With "" at 2 and
// "Images/" at 3, "Images/Items.atlas/" gets 3 and "Sounds/" gets 2.
double Planner::factorFor(const std::string& path) const {
    const std::string* best = nullptr;
    double factor = 1;
    for (const auto& [prefix, entry] : m_scales)
        if (path.starts_with(prefix) && (!best || prefix.size() > best->size())) {
            best = &prefix;
            factor = entry.second.factor;
        }
    return factor;
}

Result<Plan> Planner::finish(const fs::path& layouts) {
    Plan plan;
    plan.density.density = float(m_density);
    // The root entry is written even without a root settings file; it is then 1 * density.
    plan.density.pixelsPerUnit.emplace_back("", float(factorFor("") * m_density));
    // Atlas folders are left out because their factor travels in the job's pixelsPerUnit.
    for (const auto& [prefix, entry] : m_scales)
        if (!prefix.empty() && !endsWith(prefix, ".atlas/"))
            plan.density.pixelsPerUnit.emplace_back(prefix, float(entry.second.factor * m_density));

    // Walking the map gives the jobs in output-path order and passes over beaten jobs, whose paths
    // addJob() has erased.
    for (const auto& [out, index] : m_byOutput) {
        Job& job = m_jobs[index];
        if (out != job.output) continue;   // an atlas's index file; the job is listed under its picture
        if (job.kind == JobKind::Atlas) {
            // Looking up the prefix inside the folder lets the atlas's own settings beat those of
            // its parents. Factor 2 at density 1.5 gives 3.
            job.pixelsPerUnit = float(factorFor(job.atlasPrefix) * m_density);
            // All settings files from the root down to the atlas count as inputs, not just the one
            // whose factor won.
            for (const auto& [prefix, entry] : m_scales)
                if (job.atlasPrefix.starts_with(prefix)) job.inputs.push_back(entry.second.file);
            // The scale is part of the recipe because a deleted settings file is no longer among
            // the inputs; the changed number still forces the rebuild.
            job.recipe = std::string(kRecipeVersion) + " atlas " + job.source.string() + " @" +
                         formatNumber(m_density) + " ppu " + formatNumber(job.pixelsPerUnit);
            if (auto table = m_usesTables.find(job.atlasPath); table != m_usesTables.end() && !layouts.empty()) {
                // Layouts are read at most once, for the first atlas that needs them, so a broken
                // layout cannot fail a plan without paged atlases.
                if (!plan.layouts) {
                    auto read = LayoutUses::read(layouts);
                    if (!read) return fail(read.error());
                    plan.layouts = std::move(*read);
                }
                job.usesTable = table->second;
                job.inputs.push_back(table->second);
                // An edit to any layout can change which screens use a sprite, so all of them are
                // inputs.
                job.inputs.insert(job.inputs.end(), plan.layouts->files().begin(), plan.layouts->files().end());
                job.recipe += " pages " + table->second.string() + " " + fs::absolute(layouts).string();
            }
        }
        plan.jobs.push_back(std::move(job));
    }
    return plan;
}

} // namespace

std::vector<std::string> Job::outputs() const {
    if (kind == JobKind::Atlas) return {output, atlasIndexOutput};
    return {output};
}

// A skipped tree still uses up its number, which does no harm: addJob() only compares tree numbers
// for equality.
Result<Plan> makePlan(const std::vector<fs::path>& sources, double density, const fs::path& layouts) {
    Planner planner(density);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        std::error_code ec;
        if (!fs::is_directory(sources[i], ec)) continue;
        if (Status s = planner.scanTree(int(i), sources[i]); !s) return fail(s.error());
    }
    return planner.finish(layouts);
}

} // namespace pw::bake
