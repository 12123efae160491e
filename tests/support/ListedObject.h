#pragma once

// An object of one kind made in a container, set up before it is listed (its
// key may depend on its fields); the container owns it from then on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "schema/model/Objs.h"

namespace testsupport {

// The listed object; null, and a failure of the test, when the container
// refuses it (and frees it).
template <class Kind, class Setup>
Kind* AddListed(dbc::TObjs& objs, Setup&& setup) {
    auto obj = std::make_unique<Kind>(&objs);
    Kind* made = obj.get();
    setup(*made);
    const std::string name = made->ObjName;
    std::unique_ptr<dbc::TDbObj> owned = std::move(obj);
    const bool listed = objs.AddObject(owned, true);
    EXPECT_TRUE(listed) << "not listed: " << name;
    return listed ? made : nullptr;
}

}  // namespace testsupport
