/* Create Rule... */
CREATE RULE r_new AS ON DELETE TO orders DO INSTEAD
 DELETE FROM archive WHERE id = old.id;

/* Alter Rule... */
DROP RULE IF EXISTS r_changed ON public.orders;
CREATE RULE r_changed AS ON UPDATE TO orders DO INSTEAD
 UPDATE totals SET n = n + 1;

/* Drop Rule... */
DROP RULE IF EXISTS "R_Old" ON public.orders;

