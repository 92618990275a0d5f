#pragma once
// A conversion run for material tests: the run's options, a report that records the messages, and
// the material context of a memory host, made on first use (so a test can set up its host's scene
// file and map folders first).

#include "materials/HostTextureSearchPlaces.h"
#include "materials/MaterialContext.h"
#include "memoryhost/MemoryHost.h"
#include "memoryhost/MemoryMaterial.h"
#include "support/RecordingReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vxtest {

class MaterialRun : public ::testing::Test {
protected:
    vx::MemoryMaterial& Standard(const char* name)
    {
        return host.AddMaterial(vx::kClassStandardMaterial2, name);
    }

    // The run's material context; its texture search places are the host's at the first call.
    vx::MaterialContext& Materials()
    {
        if (!context_)
            context_
                = std::make_unique<vx::MaterialContext>(options, report, vx::HostTextureSearchPlaces(host));
        return *context_;
    }

    vx::MemoryHost host;
    vx::RunOptions options;
    RecordingReport report;
    // The conversion messages, as "Warning: text\n" lines.
    std::string& messages = report.messages;

private:
    std::unique_ptr<vx::MaterialContext> context_;
};

} // namespace vxtest
