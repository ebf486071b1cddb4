// SPDX-License-Identifier: MIT
#include "catalogue/register_catalogue.h"

#include "catalogue/button_item.h"
#include "catalogue/button_view.h"
#include "catalogue/item_grid_script.h"
#include "catalogue/scroller_controller.h"
#include "platform/screen/controller_registry.h"
#include "platform/script/script_extensions.h"

void RegisterCatalogueControllers(pw::ControllerRegistry& r) {
    r.add<ScrollerController>("ScrollerController");
    r.add<ButtonView>("ButtonView");
    r.add<ButtonItem>("ButtonItem");
    RegisterItemGridScriptCommands(r.scripts());
}
