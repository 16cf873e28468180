// The host's side of a block: event list, parameter changes, transport.
// Storage is reserved up front so that a block never allocates inside
// process() on the plug-in's behalf.
#pragma once

#include <vector>

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "tests/host/host_object.h"

namespace zelk::test {

// Holds the events of one block in the order they were added. The same list serves both sides:
// tests write with the Add helpers and the plug-in reads through the interface.
class EventList : public HostObject<Steinberg::Vst::IEventList> {
public:
    // The first 8192 events fit without a reallocation, and Clear keeps that room for later
    // blocks.
    EventList() { events_.reserve(8192); }
    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(events_.size()); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    void Clear() { events_.clear(); }
    void AddNoteOn(int offset, int channel, int pitch, float velocity, double ppq = 0.0);
    void AddNoteOff(int offset, int channel, int pitch, float velocity = 0.0f, double ppq = 0.0);
    // The reference shows the live list, so Clear empties what the caller sees.
    const std::vector<Steinberg::Vst::Event>& Events() const { return events_; }

private:
    std::vector<Steinberg::Vst::Event> events_;
};

// Holds the points of one parameter within a block. ParameterChanges hands it to a new id through
// Reset, so one queue can serve different parameters in different blocks.
class ParamValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue> {
public:
    explicit ParamValueQueue(Steinberg::Vst::ParamID id = 0) : id_(id) { points_.reserve(64); }
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id_; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32>(points_.size()); }
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;
    // Clearing the points keeps their reserved room, so a reused queue takes 64 points again
    // without allocating.
    void Reset(Steinberg::Vst::ParamID id) {
        id_ = id;
        points_.clear();
    }

private:
    struct Point {
        Steinberg::int32 offset;
        Steinberg::Vst::ParamValue value;
    };
    Steinberg::Vst::ParamID id_;
    std::vector<Point> points_;
};

// Hands out queues from a fixed pool, with one queue per parameter id in a block.
class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges> {
public:
    // The capacity limits how many different parameters one block can change, not how many points
    // they have.
    explicit ParameterChanges(int capacity = 4096);
    Steinberg::int32 PLUGIN_API getParameterCount() override { return used_; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;
    // Only the count is reset; each queue is emptied when addParameterData next claims it.
    void Clear() { used_ = 0; }
    // Adds one point for id, creating its queue when needed.
    void Add(Steinberg::Vst::ParamID id, int offset, double value);

private:
    std::vector<ParamValueQueue> queues_;
    // Queues 0 to used_ - 1 belong to the current block.
    Steinberg::int32 used_ = 0;
};

}  // namespace zelk::test
