#pragma once
// Serialisable event objects: assets fill their calls, code adds and removes listeners.
#include "engine/core/GameObject.h"
#include "engine/reflect/Binding.h"

class VoidEvent : public eng::EventList<> {};
class BoolEvent : public eng::EventList<bool> {};
class FloatEvent : public eng::EventList<float> {};
class IntEvent : public eng::EventList<int> {};
class TransformEvent : public eng::EventList<eng::Transform*> {};
class TransformTransformEvent : public eng::EventList<eng::Transform*, eng::Transform*> {};
