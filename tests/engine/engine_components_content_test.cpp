/*
 * Loads one scene from test data and checks that values written there reach the fields of the
 * engine's own components. Types are registered first, then the content root is set, and only then
 * is the scene loaded; objects are found by type afterwards.
 */
#include <gtest/gtest.h>

#include "engine/camera/virtual_camera.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/media/renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/rich_text_label.hpp"

using namespace engine;

TEST(EngineComponentsContent, SceneFilesSetTheEngineComponentsFields) {
    RegisterEngineComponents();
    Engine engine;
    engine.GetSubsystem<ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) + "/engine_components");
    engine.GetSubsystem<SceneManagerSystem>().LoadNow(0, LoadSceneMode::Single);

    auto* renderer = FindObjectOfType<Renderer>();
    // Stops the test here if the component is absent, since the next lines dereference it.
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, PrimitiveMesh::Cylinder);
    EXPECT_FLOAT_EQ(renderer->meshScale.y, 2);
    ASSERT_TRUE(renderer->sharedMaterial());
    // A colour channel stored as the byte 128 becomes 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->color.g, 128.0f / 255.0f);
    auto* box = FindObjectOfType<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FLOAT_EQ(box->size.x, 2);
    EXPECT_TRUE(FindObjectOfType<Rigidbody>()->isKinematic);
    auto* label = FindObjectOfType<RichTextLabel>();
    EXPECT_EQ(label->text, "100");
    EXPECT_FLOAT_EQ(label->color.b, 0);
    EXPECT_FLOAT_EQ(label->screenPosition.y, 20);
    auto* camera = FindObjectOfType<VirtualCamera>();
    EXPECT_EQ(camera->priority, 12);
    // Compares addresses: the reference must lead to the box's own Transform in the loaded scene,
    // not to a copy with equal values.
    EXPECT_EQ(camera->follow.get(), &box->transform());
}
