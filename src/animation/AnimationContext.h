#pragma once
// What the key-frame export of one node reads besides the node: where its messages go, the host
// (scene range, ticks per frame, temporary controllers), the run's scale factor, the animation
// settings and the name of the object being exported (for messages).

#include "base/RunReport.h"
#include "host/HostTypes.h"

#include <cstdint>
#include <string>

namespace vx {

class Host;

// Animation export settings; every node is exported with these values.
struct AnimationSettings {
    HostTime evaluationTime = 0;
    int32_t sampleStepFrames = 5;
    bool forceSampling = false;
    bool decomposeTransforms = false;
};

struct AnimationContext {
    explicit AnimationContext(RunReport& report)
        : report(report)
    {
    }

    // Where the export's warnings and errors go.
    RunReport& report;
    Host* host = nullptr;
    // Metres per host scene unit.
    float scaleFactor = 1.0f;
    AnimationSettings settings;
    std::string objectName;
};

} // namespace vx
