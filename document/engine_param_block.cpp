/*
 * Flattens a preset record into a fixed-size array of integers, with the field table deciding
 * where each slot value goes.
 */
#include "document/engine_param_block.h"

#include <algorithm>

#include "document/preset_record.h"
#include "document/records/slot_field_table.h"

namespace zelk {

void BuildEngineParamBlock(const PresetRecord& record, std::int32_t* out) {
    if (out == nullptr) return;
    // Positions that no field writes therefore read as 0.
    std::fill(out, out + kEngineParamBlockSize, 0);
    out[kParamBlockModePosition] = record.mode;
    out[kParamBlockMasterPosition] = record.master_output_db;
    for (int s = 0; s < kSlotCount; ++s) {
        std::int32_t* v = out + ParamBlockPosition(s, 0);
        // A field added to the table is carried without a change here.
        for (const SlotField& f : kSlotFields) v[f.block] = SlotFieldValue(record.slots[s], f);
    }
}

EngineParamBlock BuildEngineParamBlock(const PresetRecord& record) {
    EngineParamBlock block{};
    BuildEngineParamBlock(record, block.data());
    return block;
}

}  // namespace zelk
