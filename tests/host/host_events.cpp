/*
 * Feeds a plug-in its note events and parameter changes from in-memory lists that it reads by
 * index during a block. A test fills the lists first: the note helpers build an Event and pass it
 * to addEvent, while Add finds or claims the queue for a parameter id and appends a point to it.
 * Nothing here sorts by offset, so entries are read back in the order they were added. Clearing
 * the lists makes them ready for the next block.
 */
#include "tests/host/host_events.h"

namespace zelk::test {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API EventList::getEvent(int32 index, Event& e) {
    if (index < 0 || index >= getEventCount()) return kInvalidArgument;
    e = events_[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event& e) {
    events_.push_back(e);
    return kResultOk;
}

void EventList::AddNoteOn(int offset, int channel, int pitch, float velocity, double ppq) {
    // The braces zero the fields not set below, so flags, tuning and length go out as 0.
    Event e{};
    e.busIndex = 0;
    e.sampleOffset = offset;
    e.ppqPosition = ppq;
    e.type = Event::kNoteOnEvent;
    e.noteOn.channel = static_cast<int16>(channel);
    e.noteOn.pitch = static_cast<int16>(pitch);
    e.noteOn.velocity = velocity;
    // An id of -1 means the host assigns none, which leaves channel and pitch to pair this note
    // with its note-off.
    e.noteOn.noteId = -1;
    addEvent(e);
}

void EventList::AddNoteOff(int offset, int channel, int pitch, float velocity, double ppq) {
    Event e{};
    e.busIndex = 0;
    e.sampleOffset = offset;
    e.ppqPosition = ppq;
    e.type = Event::kNoteOffEvent;
    e.noteOff.channel = static_cast<int16>(channel);
    e.noteOff.pitch = static_cast<int16>(pitch);
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    addEvent(e);
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
    if (index < 0 || index >= getPointCount()) return kInvalidArgument;
    sampleOffset = points_[static_cast<size_t>(index)].offset;
    value = points_[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
    // The new point's index is the count before the push, so the first point gets 0.
    index = getPointCount();
    points_.push_back({sampleOffset, value});
    return kResultOk;
}

// The vector gets its full size here and is not resized later, which keeps the queue pointers
// handed out below valid.
ParameterChanges::ParameterChanges(int capacity) : queues_(static_cast<size_t>(capacity)) {}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index) {
    // The bound is used_, not the vector's size: queues past it may still hold points from earlier
    // blocks.
    if (index < 0 || index >= used_) return nullptr;
    return &queues_[static_cast<size_t>(index)];
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index) {
    for (int32 i = 0; i < used_; ++i)
        if (queues_[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues_[static_cast<size_t>(i)];
        }
    // When all queues are taken, null is returned and index stays unchanged; growing the vector
    // would move queues already handed out.
    if (used_ >= static_cast<int32>(queues_.size())) return nullptr;
    index = used_;
    // A reused queue still has its old id and points, because Clear only sets used_ to 0.
    queues_[static_cast<size_t>(used_)].Reset(id);
    return &queues_[static_cast<size_t>(used_++)];
}

void ParameterChanges::Add(ParamID id, int offset, double value) {
    int32 index = 0;
    if (IParamValueQueue* q = addParameterData(id, index)) q->addPoint(offset, value, index);
}

}  // namespace zelk::test
