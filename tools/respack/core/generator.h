// What a generator is made of: it plans jobs, and each job reads sources and writes files of the pack.
#pragma once

#include <functional>
#include <set>

#include "respack/core/sources.h"

namespace respack {

/// A running job's view of the world. What it reads here are its inputs and what it writes its outputs.
class Workshop : public Sources {
public:
    Workshop(std::filesystem::path sources, std::filesystem::path pack)
        : Sources(std::move(sources)), pack_(std::move(pack)) {}

    /// `path` is relative to the pack.
    void write(const std::string& path, std::string_view content);
    const std::set<std::string>& outputs() const { return outputs_; }

private:
    std::filesystem::path pack_;
    std::set<std::string> outputs_;
};

/// Jobs run side by side. One runs again when an input, its `key` or its generator's code has changed.
struct Job {
    /// Unique within the generator, and the start of its error messages: as a rule its source file.
    std::string name;
    /// Whatever `run` depends on without reading it from its workshop, such as a captured table row.
    std::string key;
    std::function<void(Workshop&)> run;
};

/// Planning happens in every build, so it leaves the heavy work to the jobs.
class Plan : public Sources {
public:
    using Sources::Sources;

    void add(Job job) { jobs_.push_back(std::move(job)); }
    std::vector<Job>& jobs() { return jobs_; }

private:
    std::vector<Job> jobs_;
};

/// Enrols a generator: `const Generator kSounds("sounds", planSounds);` in the folder tools/respack/sounds.
/// Its code is all of that folder and of core.
struct Generator {
    Generator(std::string folder, void (*plan)(Plan&));
    static std::vector<const Generator*>& all();

    std::string folder;
    void (*plan)(Plan&);
};

}  // namespace respack
