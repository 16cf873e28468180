// The six-track step sequencer run time. (Grows with the sequencer's own work.)
#pragma once

namespace zelk {

class Sequencer {
public:
    // Run-time initialisation at activation: reset, transport-ran flag cleared.
    void ResetAll() {}
};

}  // namespace zelk
