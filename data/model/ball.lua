-- The ball's animation set: one still track that shows its surface and its bound at frame 0.
cAnimations("ball", false):Create("idle", 1):AddSurface("ball", 0):AddBound("ball", 0)
