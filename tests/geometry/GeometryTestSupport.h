#pragma once
// A conversion run for geometry tests: a geometry context with a known scale, run options, a
// report that records the log and the messages, and helpers that build mesh nodes.

#include "geometry/GeometryContext.h"
#include "memoryhost/MemoryHost.h"
#include "memoryhost/MemoryMesh.h"
#include "memoryhost/MemoryNode.h"
#include "memoryhost/MemoryObject.h"

#include "support/RecordingReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vxtest {

class GeometryRun : public ::testing::Test {
protected:
    GeometryRun()
        : context_(options, report, vx::TextureSearchPlaces {})
    {
        context_.scaleFactor = 0.01f;
    }

    // The run's geometry context (scale factor 0.01).
    vx::GeometryContext& Geometry() { return context_; }

    // The log as the run would have written it so far.
    std::string CloseLog() const { return report.LogText(); }

    // A node under the root showing a triangle mesh object with verts and faces.
    vx::MemoryNode& AddMeshNode(const char* name, vx::MeshArray<vx::HostPoint3> verts,
        vx::MeshArray<vx::HostFace> faces, vx::MemoryMesh** meshOut = nullptr)
    {
        auto mesh = std::make_unique<vx::MemoryMesh>();
        mesh->SetVerts(std::move(verts));
        mesh->SetFaces(std::move(faces));
        if (meshOut)
            *meshOut = mesh.get();
        vx::MemoryObject& object = host.AddObject(vx::kSuperClassGeometry, vx::kClassTriangleMesh);
        object.SetMesh(std::move(mesh));
        vx::MemoryNode& node = host.AddNode(host.GetRoot(), name);
        node.SetObjectRef(&object);
        return node;
    }

    vx::MemoryHost host;
    vx::RunOptions options;
    RecordingReport report;
    // The conversion messages, as "Warning: text\n" lines.
    std::string& messages = report.messages;

private:
    vx::GeometryContext context_;
};

} // namespace vxtest
