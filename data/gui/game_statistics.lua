-- The statistics after a completed level: the counts of the level one under the other, the total
-- score with its bar towards the next upgrade point and the free points beside it; "btOk" closes.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local panel, title, label, button, bar = P.panel, P.title, P.label, P.button, P.framed_bar

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 150, 90, 500, 430)
	title(wnd, "Level complete", 470)
	local rows = {
		{"Level", "lbLevel"}, {"Playing time", "lbPlayingTime"}, {"Robots destroyed", "lbRobotsDestroyed"},
		{"Bonuses caught", "lbBonusCatched"}, {"Bricks destroyed", "lbBricksDestroyed"},
		{"Total score", "lbTotalScore"}, {"Upgrade points", "lbUpgradePoints"},
	}
	for i, row in ipairs(rows) do
		local y = 430 - i * 36
		label(wnd, "cap" .. row[2], row[1], 190, y, 240)
		label(wnd, row[2], "0", 430, y, 180, cAlign.Right)
	end
	bar(wnd, "pbScore", 190, 150, 420)
	button(wnd, "btOk", "Ok", 335, 100)
end
