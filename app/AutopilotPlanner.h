// The autopilot's planner: reads the course ahead of the racer (the obstacle pieces and the pickups it chose
// to go for, as their colliders place them on the tube wall) and picks the lane on the wall to steer for. It
// only looks: the driver moves the racer, through input.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Collider;
class PhysicsWorld;
class Scene;
class SceneObject;
}  // namespace engine

class Player;

namespace app {

class LanePlanner {
 public:
  // A new race: nothing read yet. The last pickup noted stays noted (a pool may hand out the same one).
  void Reset();
  // Reads every obstacle piece of the loaded scenes; true when it had not yet.
  bool ReadCourse(const std::vector<engine::Scene*>& scenes);
  bool CourseRead() const { return !colliders_.empty(); }
  // A pickup newly placed on the course: what was read of it in an earlier turn (it comes back from a pool)
  // is dropped, and when `goFor` it is read as a piece to steer to.
  void NotePickup(engine::SceneObject* pickup, bool goFor);
  // Whether this pickup was noted already.
  bool Noted(const engine::SceneObject* pickup) const { return pickup == lastPickup_.Get(); }
  // After the pieces changed: room for all of them and for what the world may answer, so that the race's
  // frames allocate nothing.
  void Prepare(engine::PhysicsWorld& world, bool changed);

  // The lane (a wall angle in degrees, 0 at the bottom) that keeps clear of the pieces ahead of the racer
  // and reaches for the chosen pickups, from the racer's angle; remembered as the current lane.
  float ChooseLane(engine::PhysicsWorld& world, const Player& p, float racerAngle);
  float Lane() const { return lane_; }
  bool HaveLane() const { return haveLane_; }
  // An obstacle piece stands 100 to 200 units ahead of the racer.
  bool ObstacleAhead(const Player& p) const;

  // Where on the tube wall a point lies, in degrees: 0 at the bottom, growing towards +x.
  static float WallAngle(float x, float y);
  static float Wrap(float degrees);

 private:
  // The wall-angle span and course position of an obstacle piece, from its collider's corners.
  struct Piece {
    float z = 0, zFar = 0, lo = 0, hi = 0;  // z: the near end along the course, zFar: the far end
    bool pickup = false;
  };
  static bool PieceOf(const engine::Collider& c, Piece& out);
  static float Reach(const engine::Collider& c);
  static void Collect(const engine::SceneObject* o, std::vector<engine::Handle<engine::Collider>>& out);
  void Index();

  std::vector<engine::Handle<engine::Collider>> colliders_;
  // The colliders by address, with their place in `colliders_`, and the layers they lie on: for asking the
  // physics world which of them are near. Remade whenever `colliders_` changes.
  std::vector<std::pair<const engine::Collider*, std::uint32_t>> byAddress_;
  std::uint32_t layers_ = 0;
  std::vector<engine::Collider*> near_;
  std::vector<std::uint32_t> nearOrder_;
  std::vector<Piece> ahead_;
  float lane_ = 0;
  bool haveLane_ = false;
  engine::Handle<engine::SceneObject> lastPickup_;  // the controller's last spawned pickup, once noted
};

}  // namespace app
