// The host's processing data in the engine's own block record: busses,
// notes, parameter points and transport, read into storage allocated once.
#pragma once

#include <memory>

#include "engine/host_block.h"

namespace Steinberg::Vst {
struct ProcessData;
}

namespace zelk {

class ProcessBlockAdapter {
public:
    ProcessBlockAdapter();
    ProcessBlockAdapter(const ProcessBlockAdapter&) = delete;
    ProcessBlockAdapter& operator=(const ProcessBlockAdapter&) = delete;

    // Audio thread. Marks every output bus it hands on as not silent. The
    // record stays valid until the next call.
    const HostBlock& Translate(Steinberg::Vst::ProcessData& data) noexcept;

private:
    HostBlock block_;
    HostTransport transport_;
    std::unique_ptr<HostNote[]> notes_;
    std::unique_ptr<HostValueChange[]> valueChanges_;
    std::unique_ptr<HostProxyPoint[]> proxyPoints_;

    void ReadBusses(Steinberg::Vst::ProcessData& data) noexcept;
    void ReadNotes(Steinberg::Vst::ProcessData& data) noexcept;
    void ReadParameterChanges(Steinberg::Vst::ProcessData& data) noexcept;
};

}  // namespace zelk
