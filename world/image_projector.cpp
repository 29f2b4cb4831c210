/*
 * Builds a view-projection matrix from its own transform and camera on each frame that has
 * receivers, and passes it on with the image and angle.
 */
#include "world/image_projector.h"

#include "host/render/camera.h"
#include "world/projection_receivers.h"

namespace game {

host::Mat4 ImageProjector::projection_matrix() const {
  const host::Camera* cam = get<host::Camera>();
  if (!cam) return host::Mat4::identity();
  const host::Mat4 p = host::safe_perspective(cam->field_of_view, 1.0f, cam->near_clip, cam->far_clip);
  const host::Transform& t = transform();
  const host::Vec3 r = t.right(), u = t.up(), f = t.forward(), c = t.position();
  host::Mat4 v = host::Mat4::identity();
  // Columns are the axes; row 3 carries the translation.
  for (int i = 0; i < 3; ++i) v.set_row(i, {r[i], u[i], f[i], 0});
  // Negating c gives the world's offset from the camera: at (0, 0, -5) facing +z the last dot is
  // 5, so the world origin lies 5 ahead. Translation in a row implies row vectors, hence v * p and
  // not p * v.
  v.set_row(3, {dot(r, -c), dot(u, -c), dot(f, -c), 1});
  return v * p;
}

void ImageProjector::on_frame() {
  if (ProjectionReceivers.empty()) return;
  const host::Mat4 m = projection_matrix();
  // Clamped so coordinates outside the image repeat its edge instead of tiling it.
  if (ProjectionTexture) ProjectionTexture->set_wrap_mode(host::WrapMode::Clamp);
  set_projection_on_receivers(ProjectionReceivers, ProjectionTexture, m, &Angle);
}

void ImageProjector::on_draw_markers(host::MarkerSink& sink) {
  const host::Transform& t = transform();
  sink.line(t.position(), t.position() + t.forward() * projectiondistance, host::Color{1, 0, 0, 1});
}

HOST_REGISTER(ImageProjector, host::Component) {
  using P = ImageProjector;
  t.field("ProjectionTexture", &P::ProjectionTexture, "the image projected");
  t.field("ProjectionReceivers", &P::ProjectionReceivers, "objects whose shared material receives it");
  t.field("Angle", &P::Angle, "handed to the receivers as _Angle");
  t.field("projectiondistance", &P::projectiondistance, "length of the editor marker line");
}

}  // namespace game
