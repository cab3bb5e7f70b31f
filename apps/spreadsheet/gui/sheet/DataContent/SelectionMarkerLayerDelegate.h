#pragma once
// Draws the selection handles' layers (the kit's round handle head, with
// no stem) and keeps them free of implicit animations, so that moving or
// hiding a handle on every scroll step costs no animation.
#include "platform/ui/PfLayer.h"

class SelectionMarkerLayerDelegate : public pf::LayerDelegate
{
public:
    bool drawLayer(pf::Layer& layer, pg::Context& context) override;
    bool actionForLayer(pf::Layer& layer, const std::string& key, pf::Ref<pf::Animation>& action) override;
};
