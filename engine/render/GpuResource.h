#pragma once
// What a GPU renderer keeps for a CPU-side texture or mesh (uploaded copy); freed with its owner.
namespace engine {

class GpuResource {
public:
    virtual ~GpuResource() = default;
};

}  // namespace engine
