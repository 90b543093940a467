-- The debug overlay "dump": frames per second, primitives and draw calls of the last frame, and the
-- last and mean frame times, in the top left corner. It takes no input.

function FillWindow(wnd)
	wnd:SetActive(false)
	local rows = {"fps", "poly", "timer"}
	for i, name in ipairs(rows) do
		local label = cLabelSysCtrl(wnd, name)
		label:SetTexture("font_system")
		label:SetFontPrt("font_system")
		label:SetSizePrt(8, 12, 0)
		label:SetAlign(cAlign.Left + cAlign.Middle)
		label:SetColor(1.0, 1.0, 0.6)
		label:SetPos(6, 600 - 16 * i - 4, 0)
		label:SetSize(300, 16, 0)
		label:SetText("")
	end
end
