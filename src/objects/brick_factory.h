#pragma once
// The class a brick line's kind code makes: the level builds every brick through it.
class cBrick;
class cLevel;

// A new brick of the kind code (the line's ninth field) registered with the level, which owns it.
// 0 and every code without a kind of its own make a plain brick; so do the kind codes whose classes
// are not built yet.
cBrick* CreateBrick(cLevel* level, int kindCode);
