#pragma once
// SceneContext: what the conversion of one export run reads and builds. It holds the run's options
// and report (by reference), the host, the design (every composite object of the run), the
// geometry and material conversion with their tables, and every lookup table of the node
// conversion. The run creates one per export and passes it by reference; destroying it destroys
// all of them.
//
// Some of these tables were kept for the life of the process by the host's exporter (the
// composite-identifier registry, the object signatures, the sharing lists). Each was emptied at
// the start or end of every run, so keeping them here changes nothing a run writes.

#include "scene/ObjectSignatures.h"
#include "scene/passes/CompIdRegistry.h"

#include "animation/AnimationContext.h"
#include "geometry/GeometryContext.h"

#include "base/RunOptions.h"
#include "base/RunReport.h"
#include "base/Transform.h"
#include "design/Design.h"
#include "design/ObjectInstance.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

namespace vx {

class BaseNode;
class Host;
class HostNode;
class SqlWriter;

class SceneContext {
public:
    // A context for converting host's scene with options, reporting to report; the texture search
    // places are the host's. The unit scale is the default (0.001) until SetUnitScale.
    SceneContext(Host& host, const RunOptions& options, RunReport& report);
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    // Sets the scale factor and unitScale from the host's unit type code (see LookUpUnitScale).
    // Returns true for the codes 0 to 4 and 6, false otherwise (the factor is then 1).
    bool SetUnitScale(int hostUnitType);
    // Metres per host scene unit.
    float ScaleFactor() const { return geometry.scaleFactor; }

    // Empties the lookup tables of the conversion (the run does so at the end of its conversion
    // phase); the design stays.
    void EmptyRunTables();

    // Steps the progress once for a node that starts converting.
    void TickNodeProgress() { report.StepProgress(); }
    // Whether the user asked to cancel.
    bool IsCancelRequested() { return report.IsCancelRequested(); }
    // The key-frame export's context for node (default settings, the run's scale factor).
    AnimationContext AnimationContextFor(const HostNode& node);

    Host& host;
    const RunOptions& options;
    RunReport& report;
    // The mode the conversion follows: the single-object option as the dialog left it.
    bool singleObjectActive = true;
    // The design database, once the run has opened it: animation data is written while converting.
    SqlWriter* sql = nullptr;

    // Geometry and material conversion, with their per-run tables and the scale factor.
    GeometryContext geometry;
    // The scale transform of the scale factor.
    Transform unitScale = DefaultUnitScale().unitScale;
    // The converted design; its root is the design root of the run.
    ZR::Design design;

    // Export nodes alive.
    int32_t liveNodeCount = 0;
    // The export nodes whose conversion is in progress (see ConversionGuard).
    std::set<const BaseNode*> converting;
    // Host node -> the export node that converts it; keyed by the node's address.
    std::map<const HostNode*, BaseNode*> referencedNodes;
    // Part name ("VNXPart") -> the instance that places the composite object made for that part.
    std::map<std::string, ZR::ObjectInstance*> partTable;
    // Composite identifier -> the signature of the node that first got it.
    ObjectSignatureTable objectSignatures;
    // What the composite-identifier passes share.
    CompIdRegistry compIds;
    // The objects whose box was rejected and so reported in the log: a box is computed several
    // times in a run (when the object is made, for the boxes around it, before it is written), and
    // the log names each rejected object once.
    std::unordered_set<const ZR::CompositeObject*> rejectedBoxes;
};

} // namespace vx
