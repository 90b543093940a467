#pragma once
// The class a brick line's kind code makes: the level builds every brick through it.
class cBrick;
class cLevel;

// A new brick of the kind code (the line's ninth field) registered with the level, which owns it.
// 0 and every code without a kind of its own make a plain brick.
cBrick* CreateBrick(cLevel* level, int kindCode);
// The class name of a kind code ("cBrick" for 0 and every other code).
const char* GetBrickKindClass(int kindCode);
