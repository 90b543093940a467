-- The high-score table: local or online, chosen with two radio boxes (hidden when no online table
-- is configured), the rows in columns of name, score and difficulty (a name longer than its column
-- is cut there), and the wait or failure message of the online exchange.

GetScript():LoadFile(filename("{StaticPath}/gui/gui_parts.lua"))
local P = gui_parts
local panel, title, label, button = P.panel, P.title, P.label, P.button
local checkbox, rows = P.checkbox, P.rows

function FillWindow(wnd)
	wnd:SetActive(true)
	panel(wnd, 60, 60, 680, 480)
	title(wnd, "High scores", 490)
	local table = rows(cTableCtrl(wnd, "lstName"), 100, 160, 600, 300)
	local offsets = {10, 300, 440}
	local cols = vectorf()
	cols:resize(#offsets)
	for i, x in ipairs(offsets) do cols:set(i - 1, x) end
	table:SetCols(cols)
	local message = label(wnd, "lbMessage", "", 100, 300, 600, cAlign.Center)
	checkbox(wnd, "chPersonal", "Local", 120, 120)
	checkbox(wnd, "chOnline", "Online", 300, 120)
	button(wnd, "btBack", "Back", 540, 80)
end
