#pragma once
// A simulated unit for the benchmarks: its state filled by the caller, saved to a state file in a
// fresh directory, and served at the given baud rate on a pseudo-terminal there; `configure` may
// set further options (a unit speed, silence).

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "files/ini_file.h"
#include "sim/sim_server.h"
#include "sim/unit_model.h"

namespace liftdesk {

class ServedUnit {
public:
    ServedUnit(int baud, const std::function<void(UnitModel&)>& fill,
               const std::function<void(SimOptions&)>& configure = {}) {
        char dir[] = "/tmp/liftdesk-bench-XXXXXX";
        if (!mkdtemp(dir)) return;
        dir_ = dir;
        UnitModel model;
        fill(model);
        IniDocument state;
        model.saveState(state);
        if (!state.saveAtomic(dir_ + "/state.ini")) return;

        SimOptions options;
        options.linkPath = link();
        options.statePath = dir_ + "/state.ini";
        options.baud = baud;
        if (configure) configure(options);
        sim_ = std::make_unique<SimServer>(options, [](const std::string&) {});
        std::string error;
        if (!sim_->start(error)) sim_.reset();
    }
    ~ServedUnit() {
        sim_.reset();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    ServedUnit(const ServedUnit&) = delete;
    ServedUnit& operator=(const ServedUnit&) = delete;

    bool ready() const { return sim_ != nullptr; }
    std::string link() const { return dir_ + "/unit"; }

private:
    std::string dir_;
    std::unique_ptr<SimServer> sim_;
};

}  // namespace liftdesk
