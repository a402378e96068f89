/*
 * Plans the jobs of the chosen generators, compares each with a ledger kept inside the pack, and
 * runs on several threads those that are out of date. Control goes from planning through the check
 * and the run to the clean-up, which deletes files that the old ledger lists and no job claims
 * now. When work is due the ledger is written twice: before the run with the due jobs' keys
 * emptied, and after it with the results. Planning errors end the build before the pack is
 * touched.
 */
#include "respack/core/builder.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "respack/core/generator.h"

namespace respack {
namespace {

namespace fs = std::filesystem;

constexpr char kLedgerFile[] = ".ledger.json";

/// How a job last ran. One that failed, or is about to run, has no key.
struct Record {
    std::string key;
    std::map<std::string, std::string> inputs;
    std::set<std::string> outputs;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, key, inputs, outputs)

using Ledger = std::map<std::string, Record>;

struct Task {
    std::string id;
    std::string key;
    Job job;
    std::string error;
};

// A ledger that cannot be read or parsed counts as empty, which makes every planned job due.
Ledger readLedger(const fs::path& pack) {
    try {
        return nlohmann::json::parse(Sources(pack).read(kLedgerFile)).get<Ledger>();
    } catch (const std::exception&) {
        return {};
    }
}

void writeLedger(const Folders& folders, const Ledger& ledger) {
    Workshop(folders.sources, folders.pack).write(kLedgerFile, nlohmann::json(ledger).dump());
}

// Takes in `core` as well as the generator's folder, so a change to shared code makes the jobs of
// all generators due.
std::string codeFingerprint(Sources& code, const std::string& generatorFolder) {
    std::string files;
    for (const std::string& folder : {std::string("core"), generatorFolder}) {
        for (const std::string& file : code.list(folder)) files += code.look(file);
    }
    return fingerprint(files);
}

std::vector<Task> planTasks(const Folders& folders, const std::set<std::string>& generators,
                            std::vector<std::string>& errors) {
    Sources code(folders.code);
    std::vector<Task> tasks;
    std::set<std::string> ids;
    for (const Generator* generator : Generator::all()) {
        if (!generators.empty() && !generators.contains(generator->folder)) continue;
        Plan plan(folders.sources);
        try {
            generator->plan(plan);
        } catch (const std::exception& error) {
            errors.push_back(error.what());
        }
        const std::string version = codeFingerprint(code, generator->folder);
        for (Job& job : plan.jobs()) {
            const std::string id = generator->folder + ":" + job.name;
            if (!ids.insert(id).second) errors.push_back(job.name + ": planned twice");
            tasks.push_back({id, fingerprint(version + job.key), std::move(job)});
        }
    }
    return tasks;
}

// A job that is new has an empty key and so fails the first test. Outputs are only tested for
// existence, so a deleted one brings its job back.
bool isUpToDate(const Task& task, const Record& record, Sources& sources, const fs::path& pack) {
    const auto unchanged = [&](const auto& input) { return sources.look(input.first) == input.second; };
    const auto present = [&](const std::string& output) { return fs::exists(pack / output); };
    return record.key == task.key && std::ranges::all_of(record.inputs, unchanged) &&
           std::ranges::all_of(record.outputs, present);
}

void runTask(const Folders& folders, Task& task, Record& record) {
    Workshop workshop(folders.sources, folders.pack);
    try {
        within(task.job.name, [&] { task.job.run(workshop); });
        record = {task.key, workshop.inputs(), workshop.outputs()};
    } catch (const std::exception& error) {
        // The key stays empty, as `buildPack` left it, so the job is due again next time. Files
        // written before the failure are still recorded, so that the ledger knows whose they are.
        task.error = error.what();
        record.outputs = workshop.outputs();
    }
}

// The counter gives each index to one worker. No lock guards the ledger: `at` adds no entries, and
// unique ids give each task a record of its own. The threads join when `workers` is destroyed,
// before `next` is, so all jobs are over on return.
void runSideBySide(const Folders& folders, const std::vector<Task*>& tasks, Ledger& ledger) {
    std::atomic<size_t> next = 0;
    std::vector<std::jthread> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (std::jthread& worker : workers) {
        worker = std::jthread([&] {
            for (size_t i = next++; i < tasks.size(); i = next++) runTask(folders, *tasks[i], ledger.at(tasks[i]->id));
        });
    }
}

/// Everything that the ledger's jobs make. Two jobs that make one file are both marked to run again.
std::map<std::string, std::string> claimOutputs(Ledger& ledger, std::vector<std::string>& errors) {
    std::map<std::string, std::string> makers;
    for (auto& [id, record] : ledger) {
        for (const std::string& output : record.outputs) {
            const auto [maker, isFirst] = makers.emplace(output, id);
            if (isFirst) continue;
            errors.push_back(fmt::format("{} is made by both {} and {}", output, maker->second, id));
            // The shared file holds what the last writer left. Once one job stops making it, the
            // other must run again to restore its own content.
            record.key = ledger.at(maker->second).key = "";
        }
    }
    return makers;
}

}  // namespace

Report buildPack(const Folders& folders, const std::set<std::string>& generators) {
    Report report;
    std::vector<Task> tasks = planTasks(folders, generators, report.errors);
    if (!report.errors.empty()) return report;

    Ledger before = readLedger(folders.pack);
    Ledger after;
    Sources sources(folders.sources);
    std::vector<Task*> due;
    for (Task& task : tasks) {
        Record& record = before[task.id];
        if (!isUpToDate(task, record, sources, folders.pack)) {
            record.key.clear();
            due.push_back(&task);
        }
        after[task.id] = record;
    }

    // Noted first, so that a build which is killed half way leaves no half-written file that counts as done.
    if (!due.empty()) writeLedger(folders, before);
    runSideBySide(folders, due, after);
    for (const Task* task : due) {
        if (!task->error.empty()) report.errors.push_back(task->error);
    }

    const auto made = claimOutputs(after, report.errors);
    // The old ledger still names the files of jobs that are gone and files that a job has ceased
    // to make. They are deleted before the new ledger is stored, so after a build killed in
    // between they are still listed.
    for (const auto& [id, record] : before) {
        for (const std::string& output : record.outputs) {
            if (!made.contains(output)) fs::remove(folders.pack / output);
        }
    }
    writeLedger(folders, after);
    report.jobs = tasks.size();
    report.jobsRun = due.size();
    return report;
}

}  // namespace respack
